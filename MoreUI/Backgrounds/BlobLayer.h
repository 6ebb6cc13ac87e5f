#pragma once

#include "MoreUI/Painting/Spring.h"

#include <QBrush>
#include <QColor>
#include <QPointF>

#include <optional>

class QPainter;
class QRandomGenerator;

namespace MoreUI {

// One soft elliptic blob of a fluid gradient: solid out to 90 % of its radii,
// fading to clear over the last 10 %. Its centre (startPoint) and the corner
// of its radii (endPoint) are in unit coordinates of the area it is drawn in.
// It moves on a spring from wherever it is shown towards each new place.
class BlobLayer
{
public:
    struct Placement
    {
        QPointF startPoint;
        QPointF endPoint;
        double opacity = 1;

        friend bool operator==(const Placement &, const Placement &) = default;
    };

    // A blob of `color` at a random place and size, fully opaque.
    BlobLayer(const QColor &color, QRandomGenerator &random);

    void setColor(const QColor &color);
    QColor color() const { return m_color; }

    // Sets off at `now` towards a random place, size and opacity, from where
    // it is shown at that moment; nothing happens when `speed` is not positive.
    void animate(double speed, double now, QRandomGenerator &random);
    // Where it is shown at `now`: on its way, or where its last move ended.
    Placement presentation(double now) const;
    bool isMoving(double now) const;
    // Draws it at `now` into an area of `size` at the painter's transform `base`.
    void paint(QPainter &painter, const QTransform &base, const QSizeF &size, double now) const;

private:
    struct Motion
    {
        Placement from;
        double begin;
        double duration;
        Spring spring;
    };

    QColor m_color;
    QBrush m_brush; // kept, so that drawing a frame builds no gradient
    Placement m_model; // where the current move ends
    std::optional<Motion> m_motion;
};

} // namespace MoreUI
