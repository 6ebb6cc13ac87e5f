#pragma once

#include "MoreUI/Painting/StyledButton.h"

#include <QRectF>

namespace MoreUI::ToggleRow {

// The gap between the parts of a toggle's row, as a platform stack leaves it.
inline constexpr double spacing = 8;

// The label at `left`, vertically centred in the button.
inline QRectF labelRect(const StyledButton &button, double left)
{
    const QSize label = button.labelSizeHint();
    return { left, (button.height() - label.height()) / 2.0, double(label.width()), double(label.height()) };
}

// A control of `size` at `left`, vertically centred in the button.
inline QRectF controlRect(const StyledButton &button, double left, QSizeF size)
{
    return { QPointF(left, (button.height() - size.height()) / 2.0), size };
}

// Makes the button a toggle and settles `key` at the value of its state.
inline void attach(StyledButton &button, const char *key, double off, double on)
{
    button.setCheckable(true);
    button.animated(key).setValue(button.isChecked() ? on : off);
}

// Moves `key` to the value of the new on state, only when that state changed.
inline void follow(StyledButton &button, const ButtonState &previous, const ButtonState &current,
    const char *key, double off, double on, const Animation &animation)
{
    if (previous.checked != current.checked)
        button.animated(key).animateTo(current.checked ? on : off, animation);
}

} // namespace MoreUI::ToggleRow
