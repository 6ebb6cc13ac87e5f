#pragma once

#include "MoreUI/Styles/ButtStyle.h"

namespace MoreUI {

// The label on a rounded rectangle of the scheme's blended grey, one level
// stronger under the pointer and one more while pressed; a disabled button
// sits on the faintest level with its label at half opacity.
class ButtStyle::RectTheme final : public ButtonStyle
{
public:
    explicit RectTheme(double cornerRadius);

    double cornerRadius() const { return m_cornerRadius; }

    // The grey level the state rests at.
    static Blender level(const ButtonState &state);
    // The rectangle behind the label, at the button's animated level.
    void paintBackground(QPainter &painter, const StyledButton &button, const QRectF &frame) const;

    void attached(StyledButton &button, const ButtonState &state) override;
    void stateChanged(StyledButton &button, const ButtonState &previous, const ButtonState &current) override;
    void paint(QPainter &painter, const StyledButton &button, const ButtonState &state) const override;

private:
    double m_cornerRadius;
};

} // namespace MoreUI
