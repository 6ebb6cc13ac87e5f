/*
 * Maps a desktop position to a device pixel in pictures of the screens taken beforehand, and reads
 * colours or square cut-outs there. Both readers go through hit(), so they agree on the pixel.
 */
#include "MoreUI/ZeqColorSampler/FrozenScreens.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cmath>

namespace MoreUI {

FrozenScreens::FrozenScreens(std::vector<Screen> screens)
    : m_screens(std::move(screens))
{ }

FrozenScreens FrozenScreens::grab()
{
    std::vector<Screen> screens;
    for (QScreen *screen : QGuiApplication::screens()) {
        QImage image = screen->grabWindow(0).toImage();
        if (!image.isNull())
            screens.push_back({ screen->geometry(), image.convertToFormat(QImage::Format_ARGB32) });
    }
    return FrozenScreens(std::move(screens));
}

// The returned pointer refers into m_screens and holds only as long as this object is unchanged.
std::optional<FrozenScreens::Hit> FrozenScreens::hit(QPointF global) const
{
    const QPoint spot(int(std::floor(global.x())), int(std::floor(global.y())));
    for (const Screen &screen : m_screens) {
        if (!screen.geometry.contains(spot))
            continue;
        const double ratio = screen.image.devicePixelRatio();
        // At ratio 2, a point 10.5 logical pixels from the screen's left edge falls in device
        // pixel column 21.
        const QPointF local = (global - screen.geometry.topLeft()) * ratio;
        const QPoint pixel(int(std::floor(local.x())), int(std::floor(local.y())));
        if (screen.image.rect().contains(pixel))
            return Hit { &screen, pixel };
    }
    return std::nullopt;
}

std::optional<QColor> FrozenScreens::colorAt(QPointF global) const
{
    const auto found = hit(global);
    if (!found)
        return std::nullopt;
    return found->screen->image.pixelColor(found->pixel);
}

QImage FrozenScreens::around(QPointF global, int count) const
{
    const auto found = hit(global);
    if (!found)
        return {};
    const QRect area(found->pixel - QPoint(count / 2, count / 2), QSize(count, count));
    QImage part = found->screen->image.copy(area); // clear beyond the edge
    // With the screen's ratio kept, the part would count as smaller than count logical pixels when
    // drawn.
    part.setDevicePixelRatio(1);
    return part;
}

} // namespace MoreUI
