#pragma once

#include "MoreUI/Painting/ColorScheme.h"

#include <QPoint>
#include <QSize>

class QPainter;

namespace MoreUI {

class StyledButton;

// What a button style draws from.
struct ButtonState
{
    bool hovered = false;
    bool pressed = false;
    bool enabled = true;
    bool checked = false;
    ColorScheme scheme = ColorScheme::light;

    bool operator==(const ButtonState &) const = default;
};

// One look of a StyledButton. A style keeps no per-button state of its own:
// what it animates lives in the button's animated values, which it starts
// moving in stateChanged() and reads back in paint().
class ButtonStyle
{
public:
    virtual ~ButtonStyle() = default;

    // Called once when the style is set on a button, with the button's state then.
    virtual void attached(StyledButton &button, const ButtonState &state);
    // Called on every change of the state, before the repaint.
    virtual void stateChanged(StyledButton &button, const ButtonState &previous, const ButtonState &current);
    virtual void paint(QPainter &painter, const StyledButton &button, const ButtonState &state) const = 0;
    // The label's own size unless the style adds room around it.
    virtual QSize sizeHint(const StyledButton &button) const;
    // Whether a click at `pos` reaches the button; the whole button unless
    // the style keeps part of it (a toggle's label) inert.
    virtual bool hitButton(const StyledButton &button, const QPoint &pos) const;
};

} // namespace MoreUI
