/*
 * Equality and hashing for projects. Texts go through the canonical helpers in both functions and
 * dates count as instants, so equal projects hash alike; a field added to one function belongs in
 * the other too.
 */
#include "Tavelune/Stats/StatsProject.h"

#include "Tavelune/Stats/StatsTime.h"

namespace Tavelune {

bool operator==(const StatsProject &a, const StatsProject &b)
{
    const bool colorEqual = a.colorHex.has_value() == b.colorHex.has_value()
        && (!a.colorHex || StatsTime::canonicallyEqual(*a.colorHex, *b.colorHex));
    return a.id == b.id && StatsTime::canonicallyEqual(a.title, b.title) && colorEqual
        && a.archivedAt == b.archivedAt && a.createdAt == b.createdAt && a.updatedAt == b.updatedAt
        && a.sortOrder == b.sortOrder;
}

size_t qHash(const StatsProject &p, size_t seed)
{
    QtPrivate::QHashCombine combine;
    size_t h = combine(seed, p.id);
    h = StatsTime::canonicalHash(p.title, h);
    h = combine(h, p.colorHex.has_value());
    if (p.colorHex)
        h = StatsTime::canonicalHash(*p.colorHex, h);
    // The presence flag keeps an absent date apart from one at the epoch, as both contribute 0
    // next.
    h = combine(h, p.archivedAt.has_value());
    h = combine(h, p.archivedAt ? p.archivedAt->toMSecsSinceEpoch() : 0);
    h = combine(h, p.createdAt.toMSecsSinceEpoch());
    h = combine(h, p.updatedAt.toMSecsSinceEpoch());
    h = combine(h, p.sortOrder.has_value());
    return combine(h, p.sortOrder.value_or(0));
}

} // namespace Tavelune
