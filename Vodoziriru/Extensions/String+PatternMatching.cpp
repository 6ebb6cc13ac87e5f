/*
 * Runs regular expressions over texts and compares dotted versions. Searches that take a pattern
 * text compile it first, and all but isEmail() pass their matches through MatchConverter, which
 * tells whether a match cuts through a character; callers then drop such a match or put an empty
 * text in its place. The version predicates read the sign of compareVersions(), which evens out
 * the number of pieces and leaves the ordering to compareNumerically().
 */
#include "Vodoziriru/Extensions/String+PatternMatching.h"

#include "Vodoziriru/Extensions/Character.h"
#include "Vodoziriru/Extensions/CharacterBoundaries.h"
#include "Vodoziriru/Extensions/RegularExpression.h"

#include <cstdlib>

#include <algorithm>

namespace Vodoziriru {

namespace {

// Tells whether a match's ends fall on character boundaries of the text.
class MatchConverter
{
public:
    // Serves one text, held as a view, and decides once whether code units and characters
    // coincide; if they do, no boundary table is needed.
    explicit MatchConverter(QStringView text)
        : m_text(text)
        , m_simple(isOneCharacterPerUnit(text))
    { }

    // The match must come from a search of the same text, since its offsets are looked up there.
    // In "e" followed by U+0301, a match of "e" alone ends inside the character and does not
    // convert.
    bool converts(const QRegularExpressionMatch &match)
    {
        if (m_simple)
            return true;
        // The boundaries are built for the first match that needs them and reused for later ones.
        if (!m_chars)
            m_chars.emplace(m_text);
        return m_chars->position(match.capturedStart()) && m_chars->position(match.capturedEnd());
    }

private:
    QStringView m_text;
    bool m_simple;
    std::optional<CharacterBoundaries> m_chars;
};

// Calls visit for each match in order, with whether it converts. False means an invalid pattern; a
// valid pattern without matches still gives true.
template <class Visit> bool forEachMatch(QStringView text, const QString &pattern, Visit visit)
{
    const QRegularExpression re = makeRegularExpression(pattern);
    if (!re.isValid())
        return false;
    MatchConverter converter(text);
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        visit(match, converter.converts(match));
    }
    return true;
}

QList<QStringView> convertingMatches(QStringView text, const QString &pattern)
{
    QList<QStringView> found;
    forEachMatch(text, pattern, [&](const QRegularExpressionMatch &match, bool converts) {
        if (converts)
            found.append(text.sliced(match.capturedStart(), match.capturedLength()));
    });
    return found;
}

// Looks at the first match alone: when it does not convert, the result is the empty text and later
// matches are not tried. The expression must be valid, which both callers check beforehand.
std::optional<QString> firstMatch(QStringView text, const QRegularExpression &re)
{
    const auto match = re.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    if (!MatchConverter(text).converts(match))
        return QString();
    return match.captured(0);
}

// QChar::isDigit() would also accept digits of other scripts, whose code units do not compare by
// value with ASCII ones.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Pieces are counted as dots plus one. "1.4" against "1.4.1" is 2 pieces against 3, so "1.4.0" is
// compared with "1.4.1" and the result is negative.
int compareVersions(QStringView r, QStringView o)
{
    const qsizetype rPieces = r.count(u'.') + 1;
    const qsizetype oPieces = o.count(u'.') + 1;
    if (rPieces == oPieces)
        return compareNumerically(r, o);
    const QString zeros = QStringLiteral(".0").repeated(std::abs(rPieces - oPieces));
    if (rPieces < oPieces)
        return compareNumerically(r.toString() + zeros, o);
    return compareNumerically(r, o.toString() + zeros);
}

} // namespace

QList<QRegularExpressionMatch> matches(const QRegularExpression &expression, QStringView text)
{
    QList<QRegularExpressionMatch> found;
    // Nothing is filtered here: matches that cut through a character are included.
    auto it = expression.globalMatch(text);
    while (it.hasNext())
        found.append(it.next());
    return found;
}

QStringList arrayOfMatchesFor(QStringView text, const QString &regex)
{
    QStringList found;
    for (QStringView match : convertingMatches(text, regex))
        found.append(match.toString());
    return found;
}

bool isMatchToRegex(QStringView text, const QString &regex)
{
    const QStringList found = arrayOfMatchesFor(text, regex);
    // The pattern is not anchored, so the first match decides: "a|ab" on "ab" matches "a" first,
    // and the answer is false.
    return !found.isEmpty() && found.first() == text;
}

QList<QStringView> regex(QStringView text, const QString &pattern)
{
    return convertingMatches(text, pattern);
}

std::optional<QString> extractRegExp(QStringView text, const QString &pattern)
{
    const QRegularExpression re = makeRegularExpression(pattern);
    if (!re.isValid())
        return std::nullopt;
    return firstMatch(text, re);
}

Result<QString> extract(QStringView text, const QString &regExp)
{
    const QRegularExpression re = makeRegularExpression(regExp);
    if (!re.isValid())
        return std::unexpected(regularExpressionError(re));
    if (auto found = firstMatch(text, re))
        return *found;
    return std::unexpected(Error::make(0, QStringLiteral("can't find first match for RegExt: ") + regExp));
}

Result<QStringList> extractAll(QStringView text, const QString &regExp)
{
    QStringList found;
    // A match that does not convert still takes a place in the list, so entry i belongs to match
    // i.
    const bool valid = forEachMatch(text, regExp, [&](const QRegularExpressionMatch &match, bool converts) {
        found.append(converts ? match.captured(0) : QString());
    });
    // forEachMatch() reports just a bool, so the pattern is compiled again to obtain its error.
    if (!valid)
        return std::unexpected(regularExpressionError(makeRegularExpression(regExp)));
    return found;
}

bool isEmail(QStringView text)
{
    static const QString pattern = QRegularExpression::anchoredPattern(
        QStringLiteral("[A-Z0-9a-z]([A-Z0-9a-z._%+-]{0,30}[A-Z0-9a-z])?@([A-Z0-9a-z]([A-Z0-9a-z-]{0,30}[A-Z0-"
                       "9a-z])?\\.){1,5}"
                       "[A-Za-z]{2,8}"));
    return makeRegularExpression(pattern).match(text).hasMatch();
}

int compareNumerically(QStringView a, QStringView b)
{
    // Both texts are brought to canonical form first, so equivalent spellings of a character
    // compare as equal.
    const QString ca = canonicalForm(a);
    const QString cb = canonicalForm(b);
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < ca.size() && j < cb.size()) {
        // Runs are compared by value only when both sides are at a digit; a digit against another
        // character falls through to the code-unit comparison.
        if (isAsciiDigit(ca[i]) && isAsciiDigit(cb[j])) {
            qsizetype ei = i;
            qsizetype ej = j;
            while (ei < ca.size() && isAsciiDigit(ca[ei]))
                ++ei;
            while (ej < cb.size() && isAsciiDigit(cb[ej]))
                ++ej;
            // Leading zeros do not change a run's value.
            qsizetype si = i;
            qsizetype sj = j;
            // The last digit is kept even if it is zero, so "0" and "000" are equal, as are "7"
            // and "007".
            while (si + 1 < ei && ca[si] == u'0')
                ++si;
            while (sj + 1 < ej && cb[sj] == u'0')
                ++sj;
            // Without leading zeros the longer run is the larger number: "10" beats "9". Nothing
            // is converted to an integer, so runs of any length work without overflow.
            if (ei - si != ej - sj)
                return ei - si < ej - sj ? -1 : 1;
            // For runs of equal length, text order is numeric order.
            const int c = QStringView(ca).sliced(si, ei - si).compare(QStringView(cb).sliced(sj, ej - sj));
            if (c != 0)
                return c < 0 ? -1 : 1;
            // Equal runs are skipped whole; i and j may move by different amounts, as with "007"
            // and "7".
            i = ei;
            j = ej;
            continue;
        }
        if (ca[i] != cb[j])
            return ca[i] < cb[j] ? -1 : 1;
        ++i;
        ++j;
    }
    // When one text ends first, the one with something left is greater: "1.0" comes before "1.0a".
    if (i < ca.size())
        return 1;
    if (j < cb.size())
        return -1;
    return 0;
}

bool isVersionEqualTo(QStringView version, QStringView other)
{
    // Equality ignores missing zero pieces and leading zeros: "1.02" equals "1.2.0".
    return compareVersions(version, other) == 0;
}

bool isVersionGreaterThan(QStringView version, QStringView other)
{
    return compareVersions(version, other) > 0;
}

bool isVersionGreaterThanOrEqualTo(QStringView version, QStringView other)
{
    return compareVersions(version, other) >= 0;
}

bool isVersionLessThan(QStringView version, QStringView other)
{
    return compareVersions(version, other) < 0;
}

bool isVersionLessThanOrEqualTo(QStringView version, QStringView other)
{
    return compareVersions(version, other) <= 0;
}

} // namespace Vodoziriru
