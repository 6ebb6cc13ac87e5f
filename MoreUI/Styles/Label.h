#pragma once

#include "MoreUI/Styles/ButtStyle.h"

#include <optional>

namespace MoreUI {

// The label tinted with the scheme's blended grey, stronger under the
// pointer and stronger still while pressed there, lowered by `dec` levels;
// with a colour the label is drawn again over it in that colour at 0.3.
class ButtStyle::Label final : public ButtonStyle
{
public:
    Label(std::optional<QColor> color, std::optional<int> decrement);

    const std::optional<QColor> &color() const { return m_color; }
    std::optional<int> dec() const { return m_dec; }

    static Blender level(const ButtonState &state, std::optional<int> dec);
    // The tinted label (and its coloured wash) into `rect`.
    void paintLabel(QPainter &painter, const StyledButton &button, const QRectF &rect) const;

    void attached(StyledButton &button, const ButtonState &state) override;
    void stateChanged(StyledButton &button, const ButtonState &previous, const ButtonState &current) override;
    void paint(QPainter &painter, const StyledButton &button, const ButtonState &state) const override;

private:
    std::optional<QColor> m_color;
    std::optional<int> m_dec;
};

} // namespace MoreUI
