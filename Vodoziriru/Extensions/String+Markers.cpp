/*
 * Cuts and splits texts by turning found positions into slices. The cutting functions ask
 * rangeOf() for a marker and copy what lies before, after or between the offsets, so results do
 * not depend on the input's lifetime. The splitters cut at each separator and add the rest after
 * the last one as a final piece, so a text without separators comes back as one piece.
 */
#include "Vodoziriru/Extensions/String+Markers.h"

#include "Vodoziriru/Extensions/CharacterSet.h"
#include "Vodoziriru/Extensions/String+Search.h"

namespace Vodoziriru {

namespace {

// Relies on ranges() giving matches in ascending order without overlap, since each piece starts
// where the previous match ended. "a,b," at "," gives "a", "b" and an empty piece.
QStringList components(QStringView text, QStringView separator)
{
    QStringList pieces;
    qsizetype start = 0;
    for (const IndexRange &r : ranges(text, separator)) {
        pieces.append(text.sliced(start, r.lowerBound - start).toString());
        start = r.upperBound;
    }
    pieces.append(text.sliced(start).toString());
    return pieces;
}

} // namespace

QString stringBefore(QStringView text, const Character &marker)
{
    const auto r = rangeOf(text, marker.text());
    return r ? text.first(r->lowerBound).toString() : QString();
}

QString stringAfter(QStringView text, const Character &marker)
{
    const auto r = rangeOf(text, marker.text());
    return r ? text.sliced(r->upperBound).toString() : QString();
}

std::optional<QString> substringFromToFirst(QStringView text, QStringView from, QStringView toFirst)
{
    const auto start = rangeOf(text, from);
    if (!start)
        return QString();
    // The search starts at the beginning of `from`, not after it, so equal markers give the empty
    // text: in "xay", "a" and "a" are both found at 1.
    const auto end = rangeOf(text, toFirst, {}, start->lowerBound);
    if (!end)
        return std::nullopt;
    return text.sliced(start->lowerBound, end->lowerBound - start->lowerBound).toString();
}

std::optional<QString> substringToFirst(QStringView text, QStringView toFirst, bool include)
{
    const auto marker = rangeOf(text, toFirst);
    if (!marker)
        return std::nullopt;
    return text.first(include ? marker->upperBound : marker->lowerBound).toString();
}

std::optional<QString> substringBetween(QStringView text, QStringView between, QStringView and_)
{
    const auto open = rangeOf(text, between);
    if (!open)
        return std::nullopt;
    // Starting past the opening marker lets both markers be the same: "a|b|c" with "|" twice gives
    // "b".
    const auto close = rangeOf(text, and_, {}, open->upperBound);
    if (!close)
        return std::nullopt;
    return text.sliced(open->upperBound, close->lowerBound - open->upperBound).toString();
}

QStringList splitByCharsIn(QStringView text, QStringView byCharsIn)
{
    const CharacterSet separators(byCharsIn);
    QStringList pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is read as one scalar of width 2. An unpaired surrogate stands for
        // itself with width 1.
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t scalar = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        const qsizetype width = pair ? 2 : 1;
        if (separators.contains(scalar)) {
            pieces.append(text.sliced(start, i - start).toString());
            start = i + width;
        }
        i += width;
    }
    pieces.append(text.sliced(start).toString());
    return pieces;
}

QStringList splitBySeparators(QStringView text, const QStringList &bySeparators)
{
    QStringList pieces { text.toString() };
    // The order of the list matters when separators overlap: "a--b" split at "-" first leaves no
    // "--" for a later pass.
    for (const QString &separator : bySeparators) {
        QStringList next;
        for (const QString &piece : pieces)
            next += components(piece, separator);
        pieces = std::move(next);
    }
    return pieces;
}

} // namespace Vodoziriru
