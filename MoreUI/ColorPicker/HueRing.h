#pragma once

#include <QConicalGradient>
#include <QPointF>
#include <QRectF>

namespace MoreUI::HueRing {

// The hue ring's geometry. Hue grows counter-clockwise on the screen: red
// (hue 0) at three o'clock, 0.25 at twelve, 0.5 at nine, 0.75 at six.

// The 13 evenly spaced stops from twelve o'clock round, as the gradient runs.
const QGradientStops &hueStops();
// The ring's gradient around `centre`.
QConicalGradient gradient(QPointF centre);
// The hue under a point of a ring filling `frame`; the exact centre is 0.25.
double hueAt(QPointF location, const QRectF &frame);
// Where the marker of a hue sits, from the ring's centre: on the middle line
// of a band `strokeWidth` wide.
QPointF markerOffset(double hue, const QRectF &frame, double strokeWidth);
// Whether a point lies on the band of a ring filling `frame`.
bool onBand(QPointF location, const QRectF &frame, double strokeWidth);

} // namespace MoreUI::HueRing
