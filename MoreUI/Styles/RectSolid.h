#pragma once

#include "MoreUI/Styles/ButtStyle.h"

namespace MoreUI {

// The label, padded, on a 7-point rounded rectangle of `color` at 0.75,
// full under the pointer and 0.6 while pressed; a disabled button shows its
// label at half opacity on the platform's grey at half opacity.
class ButtStyle::RectSolid final : public ButtonStyle
{
public:
    RectSolid(double padding, const QColor &color);

    double padding() const { return m_padding; }
    const QColor &color() const { return m_color; }

    void attached(StyledButton &button, const ButtonState &state) override;
    void stateChanged(StyledButton &button, const ButtonState &previous, const ButtonState &current) override;
    void paint(QPainter &painter, const StyledButton &button, const ButtonState &state) const override;
    QSize sizeHint(const StyledButton &button) const override;

private:
    double m_padding;
    QColor m_color;
};

} // namespace MoreUI
