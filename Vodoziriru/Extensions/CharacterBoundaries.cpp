/*
 * Splits a text into grapheme clusters with Qt's boundary finder, either keeping the boundaries as
 * a table or only counting them. An empty table marks a text where offset and position are the
 * same number.
 */
#include "Vodoziriru/Extensions/CharacterBoundaries.h"

#include "Vodoziriru/Extensions/Character.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace Vodoziriru {

CharacterBoundaries::CharacterBoundaries(QStringView text)
    : m_text(text)
{
    if (isOneCharacterPerUnit(text))
        return;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    m_offsets.reserve(size_t(text.size()) + 1);
    m_offsets.push_back(0);
    // The end of the text is itself a boundary, so the table has one entry more than there are
    // characters: "e", U+0301, "x" gives 0, 2, 3.
    for (qsizetype p = finder.toNextBoundary(); p != -1; p = finder.toNextBoundary())
        m_offsets.push_back(p);
}

std::optional<qsizetype> CharacterBoundaries::position(qsizetype offset) const
{
    if (offset < 0 || offset > m_text.size())
        return std::nullopt;
    if (m_offsets.empty())
        return offset;
    // The table ascends, so a binary search works: in 0, 2, 3 offset 2 is position 1, while offset
    // 1 lands on 2 and gives no value.
    const auto it = std::lower_bound(m_offsets.begin(), m_offsets.end(), offset);
    if (it == m_offsets.end() || *it != offset)
        return std::nullopt;
    return qsizetype(it - m_offsets.begin());
}

qsizetype characterCount(QStringView text)
{
    if (isOneCharacterPerUnit(text))
        return text.size();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype n = 0;
    while (finder.toNextBoundary() != -1)
        ++n;
    return n;
}

} // namespace Vodoziriru
