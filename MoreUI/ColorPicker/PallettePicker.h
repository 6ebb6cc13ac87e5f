#pragma once

#include "MoreUI/ColorPicker/PaletteConfig.h"

#include "Vodoziriru/Flow/Published.h"

#include <QWidget>

namespace MoreUI {

// A painted palette grid. Pressing and dragging over it writes the colour
// under the pointer into the bound colour, only when that differs from it.
// The colour must outlive the picker.
class PallettePicker final : public QWidget
{
    Q_OBJECT
public:
    PallettePicker(Vodoziriru::Published<QColor> &color, PaletteConfig config, QWidget *parent = nullptr);

    const PaletteConfig &config() const { return m_config; }
    QSize sizeHint() const override { return { m_config.paletteW, m_config.paletteH }; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void pick(QPointF location);

    Vodoziriru::Published<QColor> &m_color;
    PaletteConfig m_config;
};

} // namespace MoreUI
