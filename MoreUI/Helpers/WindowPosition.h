#pragma once

#include <QPoint>
#include <QRect>

#include <optional>

class QScreen;
class QWidget;

namespace MoreUI {

// One of nine anchor positions of a window on a screen's available area
// (without panels and docks), kept `padding` from the edges it is anchored
// to. Coordinates are the screen's, y growing downwards.
struct WindowPosition
{
    struct Vertical
    {
        enum class Kind { top, center, bottom };
        Kind kind = Kind::top;
        // Moves the window down; the bottom anchor has none.
        double offset = 0;

        static Vertical top(double offset = 0) { return { Kind::top, offset }; }
        static Vertical center(double offset = 0) { return { Kind::center, offset }; }
        static Vertical bottom() { return { Kind::bottom, 0 }; }

        // The window's top for a screen spanning `top` to `bottom` (the
        // centre anchor ignores the padding).
        double valueFor(double top, double bottom, double height, double padding) const;
    };
    enum class Horizontal { left, center, right };

    static constexpr double defaultPadding = 16;

    Vertical vertical;
    Horizontal horizontal = Horizontal::center;
    double padding = defaultPadding;

    // The top-left corner of a window of `frame` size in `available`; none
    // for an empty or inverted area. Nothing is clamped: a large window or
    // offset may reach off the screen.
    std::optional<QPoint> originIn(const QRect &available, QSize frame) const;
};

// Moves the window (its frame) to the position on `screen`, else on the
// screen it is on; its size is kept. Without a screen, or on a screen
// without an available area, the window stays where it is.
void setPosition(QWidget *window, const WindowPosition &position, QScreen *screen = nullptr);
void setPosition(QWidget *window, WindowPosition::Vertical vertical, WindowPosition::Horizontal horizontal,
    double padding = WindowPosition::defaultPadding, QScreen *screen = nullptr);

} // namespace MoreUI
