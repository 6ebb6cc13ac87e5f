#pragma once

#include "MoreUI/Painting/ButtonStyle.h"

#include <QColor>

#include <memory>

namespace MoreUI {

// A small switch without its label: grey while off and `color` while on
// (the colour changes at once), with a white knob that glides to its side
// in 0.1 s, drawn at 0.9 opacity unless the pointer is over it.
class NoLblIosToggleStyleCustom final : public ButtonStyle
{
public:
    // 29 by 15 points, rounded by 20, green when on.
    static std::shared_ptr<NoLblIosToggleStyleCustom> nolblIosStyle();

    NoLblIosToggleStyleCustom(double width, double height, double cornerRadius, const QColor &color);

    double width() const { return m_width; }
    double height() const { return m_height; }
    double cornerRadius() const { return m_cornerRadius; }
    const QColor &color() const { return m_color; }

    void attached(StyledButton &button, const ButtonState &state) override;
    void stateChanged(StyledButton &button, const ButtonState &previous, const ButtonState &current) override;
    void paint(QPainter &painter, const StyledButton &button, const ButtonState &state) const override;
    QSize sizeHint(const StyledButton &button) const override;

private:
    double m_width;
    double m_height;
    double m_cornerRadius;
    QColor m_color;
};

} // namespace MoreUI
