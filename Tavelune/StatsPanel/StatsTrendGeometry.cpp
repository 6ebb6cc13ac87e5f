/*
 * Turns day totals and a band size into bar widths, stacked heights and hit positions, without
 * keeping state. barWidth() and barIndex() use the same spacing and minimum width, so a drawn bar
 * and the bar found under the pointer agree.
 */
#include "Tavelune/StatsPanel/StatsTrendGeometry.h"

#include <algorithm>
#include <cmath>

namespace Tavelune::StatsTrendGeometry {

qreal barSpacing(int count)
{
    return count < 8 ? 6 : count < 31 ? 3 : 1;
}

qreal barWidth(qreal width, int count)
{
    if (count < 1)
        return 0;
    return std::max((width - barSpacing(count) * (count - 1)) / count, 1.0);
}

std::optional<int> barIndex(qreal x, int count, qreal width)
{
    if (count < 1)
        return std::nullopt;
    const qreal s = barSpacing(count);
    const qreal w0 = (width - s * (count - 1)) / count;
    // With width 300 and 7 bars, w0 is 264 / 7 = 37.7 and the step 43.7, so x = 100 gives bar 2. A
    // gap belongs to the bar on its left.
    const qreal step = w0 >= 1 ? w0 + s : 1 + s;
    if (step <= 0)
        return std::nullopt;
    return std::clamp(int(std::floor(x / step)), 0, count - 1);
}

BarHeights barHeights(
    qint64 focusSec, qint64 breakSec, std::optional<qint64> extraSec, qint64 maxSec, qreal height)
{
    BarHeights bar;
    if (maxSec < 1)
        return bar;
    const qreal m = qreal(maxSec);
    if (focusSec >= 1)
        bar.focus = std::max(std::round(qreal(focusSec) / m * height), 2.0);
    if (breakSec >= 1)
        bar.breakTime = std::max(std::round(qreal(breakSec) / m * height), 1.0);
    // With 9990 s focus, 10 s break, a maximum of 10000 and height 42, the parts are 42 and 1, and
    // focus gives up the excess to become 41.
    qreal excess = bar.total() - height;
    if (excess > 0) {
        const bool focusFirst = bar.focus >= bar.breakTime;
        qreal &larger = focusFirst ? bar.focus : bar.breakTime;
        qreal &smaller = focusFirst ? bar.breakTime : bar.focus;
        const qreal largerMin = focusFirst ? 2 : 1, smallerMin = focusFirst ? 1 : 2;
        const auto lower = [&excess](qreal &part, qreal minimum) {
            if (part <= 0)
                return;
            const qreal taken = std::min(excess, std::max(0.0, part - minimum));
            part -= taken;
            excess -= taken;
        };
        lower(larger, largerMin);
        lower(smaller, smallerMin);
    }
    if (extraSec && *extraSec >= 1 && focusSec >= 1) {
        // Capping the extra time at the focus time keeps the overtime inside the focus part.
        const qreal share = bar.focus * qreal(std::min(focusSec, *extraSec)) / qreal(focusSec);
        bar.overtime = std::min(std::max(std::round(share), 1.0), bar.focus);
    }
    return bar;
}

qreal averageOffset(qint64 averageSec, qint64 maxSec, qreal height)
{
    return maxSec < 1 ? 0 : std::round(qreal(averageSec) / qreal(maxSec) * height);
}

} // namespace Tavelune::StatsTrendGeometry
