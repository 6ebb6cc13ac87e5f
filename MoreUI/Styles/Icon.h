#pragma once

#include "MoreUI/Styles/ButtStyle.h"

#include <QString>

#include <optional>

namespace MoreUI {

// A button drawn as a symbol filling the size it is given, over its label.
// In `color` the symbol rests at 0.8, shows fully under the pointer and at
// 0.7 while pressed there; without a colour it takes the scheme's blended
// grey, stronger under the pointer.
class ButtStyle::Icon final : public ButtonStyle
{
public:
    Icon(const QString &id, std::optional<QColor> color);

    const QString &id() const { return m_id; }
    const std::optional<QColor> &color() const { return m_color; }

    // The symbol's opacity in `color`, or its grey level without one.
    static double coloredOpacity(const ButtonState &state);
    static Blender greyLevel(const ButtonState &state);

    void attached(StyledButton &button, const ButtonState &state) override;
    void stateChanged(StyledButton &button, const ButtonState &previous, const ButtonState &current) override;
    void paint(QPainter &painter, const StyledButton &button, const ButtonState &state) const override;

private:
    double lookOf(const ButtonState &state) const;

    QString m_id;
    std::optional<QColor> m_color;
};

} // namespace MoreUI
