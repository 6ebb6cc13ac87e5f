#pragma once

#include <QStringView>

#include <vector>

namespace Vodoziriru {

// A set of Unicode scalar values, kept as sorted, disjoint ranges of code
// points. Any code point from U+0000 to U+10FFFF can be a member, surrogates
// included; the operations that turn members into characters skip those.
class CharacterSet
{
public:
    CharacterSet() = default;
    // The scalars of a text.
    explicit CharacterSet(QStringView charactersIn);

    // Adds every code point from first through last (both included).
    void insert(char32_t first, char32_t last);
    void insert(char32_t scalar) { insert(scalar, scalar); }

    bool contains(char32_t scalar) const;
    bool isEmpty() const { return m_ranges.empty(); }
    // Whether any member lies in the plane (0 to 16) of 65,536 code points.
    bool hasMember(int inPlane) const;

    // White space (general categories Zs, Zl, Zp, and U+0009) and line breaks
    // (U+000A to U+000D, U+0085).
    static const CharacterSet &whitespacesAndNewlines();
    // Decimal digits of every script (general category Nd).
    static const CharacterSet &decimalDigits();

    struct ScalarRange
    {
        char32_t first;
        char32_t last;
    };
    const std::vector<ScalarRange> &ranges() const { return m_ranges; }

private:
    std::vector<ScalarRange> m_ranges;
};

} // namespace Vodoziriru
