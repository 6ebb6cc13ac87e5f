/*
 * Keeps a set of code points as sorted ranges that neither overlap nor touch, which lets lookups
 * use a binary search. Every addition goes through the two-argument insert, which merges
 * neighbours and so upholds that order. The two shared sets are built by testing each code point
 * once, on first use, and are handed out as constant references afterwards.
 */
#include "Vodoziriru/Extensions/CharacterSet.h"

#include <QChar>
#include <QStringView>

#include <algorithm>

namespace Vodoziriru {

static constexpr char32_t lastCodePoint = 0x10FFFF;

CharacterSet::CharacterSet(QStringView charactersIn)
{
    for (char32_t scalar : charactersIn.toUcs4())
        insert(scalar);
}

void CharacterSet::insert(char32_t first, char32_t last)
{
    // Clamping also keeps last + 1 below from wrapping; a range that starts above the limit ends
    // up with first > last and is dropped.
    last = std::min(last, lastCodePoint);
    if (first > last)
        return;
    // The first range that ends at or after first - 1 may touch or overlap.
    auto it = std::lower_bound(m_ranges.begin(), m_ranges.end(), first,
        [](const ScalarRange &r, char32_t v) { return r.last + 1 < v; });
    auto end = it;
    // Adjacent ranges merge as well: with 10-20 and 30-40 stored, inserting 21-29 absorbs both and
    // leaves 10-40.
    while (end != m_ranges.end() && end->first <= last + 1) {
        first = std::min(first, end->first);
        last = std::max(last, end->last);
        ++end;
    }
    // Erasing invalidates the old iterators; the returned one marks the place where the merged
    // range keeps the order.
    it = m_ranges.erase(it, end);
    m_ranges.insert(it, ScalarRange { first, last });
}

bool CharacterSet::contains(char32_t scalar) const
{
    // This finds the first range ending at or after the scalar, the only one that can hold it.
    const auto it = std::lower_bound(m_ranges.begin(), m_ranges.end(), scalar,
        [](const ScalarRange &r, char32_t v) { return r.last < v; });
    return it != m_ranges.end() && it->first <= scalar;
}

bool CharacterSet::hasMember(int inPlane) const
{
    if (inPlane < 0 || inPlane > 16)
        return false;
    const char32_t lo = char32_t(inPlane) << 16;
    const char32_t hi = lo + 0xFFFF;
    const auto it = std::lower_bound(
        m_ranges.begin(), m_ranges.end(), lo, [](const ScalarRange &r, char32_t v) { return r.last < v; });
    // A range may start before the plane and still count: 0xFFF0-0x10010 has members in planes 0
    // and 1.
    return it != m_ranges.end() && it->first <= hi;
}

template <class Predicate> static CharacterSet scalarsWhere(Predicate holds)
{
    CharacterSet set;
    for (char32_t c = 0; c <= lastCodePoint; ++c) {
        if (holds(c))
            set.insert(c);
    }
    return set;
}

const CharacterSet &CharacterSet::whitespacesAndNewlines()
{
    static const CharacterSet set = [] {
        CharacterSet s = scalarsWhere([](char32_t c) {
            switch (QChar::category(c)) {
            case QChar::Separator_Space:
            case QChar::Separator_Line:
            case QChar::Separator_Paragraph:
                return true;
            default:
                return false;
            }
        });
        // Tab to carriage return and U+0085 are control characters by category, so the test above
        // misses them.
        s.insert(0x09, 0x0D);
        s.insert(0x85);
        return s;
    }();
    return set;
}

const CharacterSet &CharacterSet::decimalDigits()
{
    static const CharacterSet set
        = scalarsWhere([](char32_t c) { return QChar::category(c) == QChar::Number_DecimalDigit; });
    return set;
}

} // namespace Vodoziriru
