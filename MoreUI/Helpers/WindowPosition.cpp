/*
 * Computes where a window's top-left corner goes for a chosen anchor, then moves the window there.
 * The arithmetic works on plain rectangles and sizes, apart from the step that looks up the screen
 * and the window.
 */
#include "MoreUI/Helpers/WindowPosition.h"

#include <QScreen>
#include <QWidget>

#include <cmath>

namespace MoreUI {

double WindowPosition::Vertical::valueFor(double top, double bottom, double height, double padding) const
{
    switch (kind) {
    case Kind::top:
        return top + padding + offset;
    case Kind::center:
        // For a span of 0 to 1080, height 400 and offset 20 this gives 340 + 20 = 360.
        return (top + bottom - height) / 2 + offset;
    case Kind::bottom:
        break;
    }
    return bottom - height - padding;
}

std::optional<QPoint> WindowPosition::originIn(const QRect &available, QSize frame) const
{
    if (available.isEmpty())
        return std::nullopt;
    // The area's far edges as lengths from its origin, not QRect's inclusive ones.
    const double left = available.x();
    const double right = available.x() + available.width();
    // Centred unless an edge is chosen. At 1920 wide, an 800 wide frame anchored right with
    // padding 16 gets x = 1104.
    double x = (left + right - frame.width()) / 2;
    if (horizontal == Horizontal::left)
        x = left + padding;
    else if (horizontal == Horizontal::right)
        x = right - frame.width() - padding;
    const double y
        = vertical.valueFor(available.y(), available.y() + available.height(), frame.height(), padding);
    return QPoint(int(std::lround(x)), int(std::lround(y)));
}

void setPosition(QWidget *window, const WindowPosition &position, QScreen *screen)
{
    if (!screen)
        screen = window->screen();
    if (!screen)
        return;
    // The frame's size includes the title bar and borders, and move() places that same frame, so
    // the padding is measured from the visible edge.
    if (const auto origin = position.originIn(screen->availableGeometry(), window->frameGeometry().size()))
        window->move(*origin);
}

void setPosition(QWidget *window, WindowPosition::Vertical vertical, WindowPosition::Horizontal horizontal,
    double padding, QScreen *screen)
{
    setPosition(window, WindowPosition { vertical, horizontal, padding }, screen);
}

} // namespace MoreUI
