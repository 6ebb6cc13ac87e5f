#pragma once

#include <QStringView>

#include <optional>
#include <vector>

namespace Vodoziriru {

// The characters (extended grapheme clusters) of a text, found once so that
// they can be addressed by integer position. Positions run from 0 to count();
// offsets are the UTF-16 offsets of those positions. Texts with one character
// per UTF-16 unit keep no table. The text must outlive the object.
class CharacterBoundaries
{
public:
    explicit CharacterBoundaries(QStringView text);

    QStringView text() const { return m_text; }
    qsizetype count() const { return m_offsets.empty() ? m_text.size() : qsizetype(m_offsets.size()) - 1; }

    // The UTF-16 offset of a position in 0...count().
    qsizetype offset(qsizetype position) const
    {
        return m_offsets.empty() ? position : m_offsets[size_t(position)];
    }
    // The position whose offset this is, or no value when the offset is outside
    // the text or falls inside a character.
    std::optional<qsizetype> position(qsizetype offset) const;

    // The character at a position in 0..<count().
    QStringView character(qsizetype position) const { return characters(position, position + 1); }
    // The characters from position `from` up to `to`, 0 <= from <= to <= count().
    QStringView characters(qsizetype from, qsizetype to) const
    {
        return m_text.sliced(offset(from), offset(to) - offset(from));
    }

private:
    QStringView m_text;
    std::vector<qsizetype> m_offsets;
};

// The number of characters of a text.
qsizetype characterCount(QStringView text);

} // namespace Vodoziriru
