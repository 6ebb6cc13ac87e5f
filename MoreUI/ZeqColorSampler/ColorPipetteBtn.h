#pragma once

#include "Vodoziriru/Flow/Published.h"

#include <QAbstractButton>
#include <QColor>

namespace MoreUI {

class CPModel;

// The eyedropper: a click starts a sampling run, and a picked colour is
// written into the bound colour; a cancelled run leaves it alone. Inside a
// popup, the popup is hidden for the run and closed when it ends. Where the
// session cannot pick from the screen, the button is disabled and says so.
// The model and the colour must outlive the button.
class ColorPipetteBtn final : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int glyphSize = 24;

    ColorPipetteBtn(CPModel &model, Vodoziriru::Published<QColor> &color, bool hovering = false,
        QWidget *parent = nullptr);

    bool hovering() const { return m_hovering; }
    QSize sizeHint() const override { return { glyphSize, glyphSize }; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void sample();

    CPModel &m_model;
    Vodoziriru::Published<QColor> &m_color;
    bool m_hovering;
};

} // namespace MoreUI
