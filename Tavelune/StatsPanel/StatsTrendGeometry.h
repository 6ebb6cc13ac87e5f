#pragma once

#include <QtGlobal>

#include <optional>

namespace Tavelune {

// The trends chart's arithmetic, in points. Rounding is to the nearest
// integer, halves away from zero.
namespace StatsTrendGeometry {

constexpr qreal bandHeight = 42;

// 6 points between fewer than 8 bars, 3 between fewer than 31, else 1.
qreal barSpacing(int count);
// (width - gaps) / count, at least 1; 0 without bars.
qreal barWidth(qreal width, int count);
// The bar under x: steps of bar width plus gap (of 1 plus gap when the bars
// are narrower than 1), clamped to the bars; none without bars.
std::optional<int> barIndex(qreal x, int count, qreal width);

// The stacked heights of one day: focus F (at least 2 when there is focus
// time), break B on top (at least 1), and the overtime top O of the focus
// part. A bar that the minimums would push out of the band gives the excess
// up from its larger part first (focus on a tie), neither below its minimum.
struct BarHeights
{
    qreal focus = 0;
    qreal breakTime = 0;
    qreal overtime = 0;
    qreal total() const { return focus + breakTime; }
    friend bool operator==(const BarHeights &, const BarHeights &) = default;
};
BarHeights barHeights(qint64 focusSec, qint64 breakSec, std::optional<qint64> extraSec, qint64 maxSec,
    qreal height = bandHeight);

// How far above the band's bottom the average line lies.
qreal averageOffset(qint64 averageSec, qint64 maxSec, qreal height = bandHeight);

} // namespace StatsTrendGeometry

} // namespace Tavelune
