#pragma once

#include "Vodoziriru/Flow/Published.h"

#include <QColor>
#include <QWidget>

namespace MoreUI {

class ColorPickerRing;
class ColorPipetteBtn;
class CPModel;

// The ready hue picker: a ring 20 points wide with the eyedropper in its
// middle. The colour must outlive the view.
class CirclePickerView final : public QWidget
{
    Q_OBJECT
public:
    explicit CirclePickerView(Vodoziriru::Published<QColor> &color, QWidget *parent = nullptr);

    ColorPickerRing *ring() const { return m_ring; }
    ColorPipetteBtn *pipette() const { return m_pipette; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    CPModel *m_model;
    ColorPickerRing *m_ring;
    ColorPipetteBtn *m_pipette;
};

} // namespace MoreUI
