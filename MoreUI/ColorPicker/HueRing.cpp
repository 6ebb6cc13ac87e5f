#include "MoreUI/ColorPicker/HueRing.h"

#include <QColor>

#include <cmath>
#include <numbers>

namespace MoreUI::HueRing {

const QGradientStops &hueStops()
{
    // From twelve o'clock clockwise the hues run 0.25, 1/6, 1/12, 1, 11/12 …
    // 0.25. Qt's conical gradient runs counter-clockwise, so the stops are
    // that list reversed from the same start.
    static const QGradientStops stops = [] {
        QGradientStops list;
        for (int i = 0; i <= 12; ++i) {
            const double hue = std::fmod(0.25 + i / 12.0, 1.0);
            list.append({ i / 12.0, QColor::fromHsvF(float(hue), 1, 1) });
        }
        return list;
    }();
    return stops;
}

QConicalGradient gradient(QPointF centre)
{
    QConicalGradient ring(centre, 90);
    ring.setStops(hueStops());
    return ring;
}

double hueAt(QPointF location, const QRectF &frame)
{
    // Single precision, as the ring has always computed it.
    float a = std::atan2(float(frame.center().x() - location.x()), float(frame.center().y() - location.y()));
    a += 1.5707963f;
    if (a < 0)
        a += 6.283185f;
    return double(a) / (2 * std::numbers::pi);
}

QPointF markerOffset(double hue, const QRectF &frame, double strokeWidth)
{
    const double rx = frame.width() / 2 - strokeWidth / 2;
    const double ry = frame.height() / 2 - strokeWidth / 2;
    const double angle = 2 * std::numbers::pi * hue;
    return { std::cos(angle) * rx, -std::sin(angle) * ry };
}

bool onBand(QPointF location, const QRectF &frame, double strokeWidth)
{
    const QPointF d = location - frame.center();
    const double distance = std::hypot(d.x(), d.y());
    const double outer = std::min(frame.width(), frame.height()) / 2;
    return distance <= outer && distance >= outer - strokeWidth;
}

} // namespace MoreUI::HueRing
