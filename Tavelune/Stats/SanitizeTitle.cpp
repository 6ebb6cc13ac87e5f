/*
 * Cleans titles by dropping unwanted characters and limiting their length. Removal works on whole
 * code points, the limit on graphemes, so neither splits a surrogate pair.
 */
#include "Tavelune/Stats/SanitizeTitle.h"

#include <QTextBoundaryFinder>

namespace Tavelune {

bool isRemovedFromTitles(char32_t c)
{
    // The joiners are format characters, so they must be let through before the category check at
    // the end.
    if (c == 0x200C || c == 0x200D)
        return false;
    if (c == 0x200B || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E)
        || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF)
        return true;
    // U+2028 and U+2029 have separator categories of their own, which the category check would not
    // catch.
    if ((c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029)
        return true;
    const auto category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Other_Format;
}

QString sanitizeTitle(const QString &title)
{
    if (title.isEmpty())
        return title;
    QString kept;
    kept.reserve(title.size());
    const qsizetype n = title.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar unit = title[i];
        if (unit.isHighSurrogate() && i + 1 < n && title[i + 1].isLowSurrogate()) {
            const char32_t c = QChar::surrogateToUcs4(unit, title[i + 1]);
            if (!isRemovedFromTitles(c))
                kept.append(title.mid(i, 2));
            // Skips the low surrogate already handled with its partner. An unpaired surrogate goes
            // through the other branch and is kept.
            ++i;
        } else if (!isRemovedFromTitles(unit.unicode())) {
            kept.append(unit);
        }
    }
    return kept;
}

namespace {

constexpr qsizetype maxTitleCharacters = 80;

// The first `count` user-perceived characters.
QString leftCharacters(const QString &text, qsizetype count)
{
    // A character takes at least one UTF-16 unit, so a text this short has nothing to cut.
    if (text.size() <= count)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype seen = 0;
    qsizetype end = 0;
    while (seen < count && (end = finder.toNextBoundary()) > 0)
        ++seen;
    // The finder returns -1 once the text runs out before the limit; the whole text is then kept.
    return end > 0 ? text.left(end) : text;
}

} // namespace

QString cleanTitle(const QString &title)
{
    // The second trim is needed because the cut can fall right after a space.
    return leftCharacters(sanitizeTitle(title).trimmed(), maxTitleCharacters).trimmed();
}

} // namespace Tavelune
