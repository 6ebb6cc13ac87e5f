/*
 * Turns a pointer position into a clamped chip centre, an insertion point, the neighbours'
 * sideways shifts and the final order. targetFor() only returns its result, so the caller has to
 * store it in targetIndex before shift() and droppedOrder() reflect it.
 */
#include "Tavelune/StatsPanel/ChipDrag.h"

#include <algorithm>

namespace Tavelune {

double ChipDrag::center(double x) const
{
    return std::min(std::max(x - startX + baseCenter, minCenter), maxCenter);
}

int ChipDrag::targetFor(double c) const
{
    const int n = int(neighbours.size());
    // The centre is clamped, so it may never pass an end neighbour's middle; being within half a
    // point of the limit counts as arriving.
    if (c >= maxCenter - 0.5)
        return n;
    if (c <= minCenter + 0.5)
        return 0;
    const auto mid = [this](int k) { return neighbours[size_t(k)].midX; };
    // Where neighbour k stands while it is right, or left, of the insertion point.
    const auto right = [&](int k) { return k < fromIndex ? mid(k) + width : mid(k); };
    const auto left = [&](int k) { return k >= fromIndex ? mid(k) - width : mid(k); };
    int t = targetIndex;
    // With fromIndex 0, width 40 and neighbour 0 at 100, t becomes 1 once c exceeds 100 but
    // returns to 0 only below 60, so the result holds steady in between.
    while (t < n && right(t) < c)
        ++t;
    while (t > 0 && c < left(t - 1))
        --t;
    return t;
}

double ChipDrag::shift(const QString &chip) const
{
    for (int i = 0; i < int(neighbours.size()); ++i) {
        if (neighbours[size_t(i)].chipID != chip)
            continue;
        if (i >= fromIndex)
            return i < targetIndex ? -width : 0;
        return i >= targetIndex ? width : 0;
    }
    return 0;
}

QList<std::optional<QUuid>> ChipDrag::droppedOrder() const
{
    QList<std::optional<QUuid>> order;
    for (const Neighbour &n : neighbours)
        order.push_back(n.projectID);
    const int at = std::min(int(order.size()), std::max(targetIndex, 0));
    order.insert(at, projectID);
    return order;
}

} // namespace Tavelune
