/*
 * Finds texts or regular expressions within a text and reports UTF-16 offsets. A Searcher picks
 * one of its search modes when it is constructed and prepares the key, the expression or the
 * folded text for it; find() then runs that mode from a given offset. rangeOf makes a Searcher for
 * a single search, while ranges keeps one and moves the offset past each match. The index
 * functions and indices merely pick bounds out of those results.
 */
#include "Vodoziriru/Extensions/String+Search.h"

#include "Vodoziriru/Extensions/CharacterBoundaries.h"
#include "Vodoziriru/Extensions/RegularExpression.h"

#include <algorithm>

namespace Vodoziriru {

namespace {

using Opt = StringCompareOption;

// These options change more than case, so the unit search, which can only ignore case, will not do
// for them.
bool foldsBeyondCase(StringCompareOptions options)
{
    return options.testAnyFlags(Opt::diacriticInsensitive | Opt::widthInsensitive);
}

// The comparison key of one character under the options.
QString foldCharacter(QStringView character, StringCompareOptions options)
{
    if (!options.testAnyFlags(Opt::caseInsensitive | Opt::diacriticInsensitive | Opt::widthInsensitive))
        return canonicalForm(character);
    QList<uint> scalars = character.toUcs4();
    // Only wide and narrow forms are replaced, such as full-width "Ａ" by "A"; other compatibility
    // characters stay. This runs before the diacritic step so that the half-width voiced mark
    // U+FF9E, which becomes the combining U+3099, is dropped there as a mark.
    if (options & Opt::widthInsensitive) {
        QString widened;
        for (uint c : scalars) {
            const auto tag = QChar::decompositionTag(c);
            if (tag == QChar::Wide || tag == QChar::Narrow)
                widened += QChar::decomposition(c);
            else
                widened += QStringView(QChar::fromUcs4(c));
        }
        scalars = widened.toUcs4();
    }
    QString s;
    if (options & Opt::diacriticInsensitive) {
        // Decomposing splits "é" into "e" and U+0301, so that the mark can be left out on its own.
        // A character made up only of nonspacing marks folds to nothing.
        const QString decomposed
            = QString::fromUcs4(reinterpret_cast<const char32_t *>(scalars.constData()), scalars.size())
                  .normalized(QString::NormalizationForm_D);
        for (uint c : decomposed.toUcs4()) {
            if (QChar::category(c) != QChar::Mark_NonSpacing)
                s += QStringView(QChar::fromUcs4(c));
        }
    } else {
        s = QString::fromUcs4(reinterpret_cast<const char32_t *>(scalars.constData()), scalars.size());
    }
    if (options & Opt::caseInsensitive)
        s = s.toCaseFolded();
    // Normalizing comes last, so that canonically equivalent characters end with the same key
    // whatever the steps before produced.
    return canonicalForm(s);
}

// A text folded character by character, with the boundaries of each
// character in the source and in the folded text.
struct FoldedText
{
    QString folded;
    // source and target run in parallel: entry i is where character i starts in each text, and one
    // closing entry holds the two sizes. With diacritics ignored, "e", U+0301, "a" gives folded
    // "ea", source {0, 2, 3} and target {0, 1, 2}.
    std::vector<qsizetype> source;
    std::vector<qsizetype> target;

    FoldedText(QStringView text, StringCompareOptions options)
    {
        const CharacterBoundaries chars(text);
        source.reserve(size_t(chars.count()) + 1);
        target.reserve(size_t(chars.count()) + 1);
        for (qsizetype i = 0; i < chars.count(); ++i) {
            source.push_back(chars.offset(i));
            target.push_back(folded.size());
            folded += foldCharacter(chars.character(i), options);
        }
        source.push_back(text.size());
        target.push_back(folded.size());
    }

    // The source offset of a folded offset that lies on a character boundary.
    std::optional<qsizetype> sourceOffset(qsizetype foldedOffset) const
    {
        // target never decreases, which the binary search relies on. An offset inside a folded
        // character has no entry and so yields no value.
        const auto it = std::lower_bound(target.begin(), target.end(), foldedOffset);
        if (it == target.end() || *it != foldedOffset)
            return std::nullopt;
        // Characters that fold to nothing share a folded offset: take the first.
        return source[size_t(it - target.begin())];
    }
};

QString foldText(QStringView text, StringCompareOptions options)
{
    // With nothing to fold, a text of one unit per character serves as its own key, which spares
    // building a FoldedText.
    if (isOneCharacterPerUnit(text) && !options.testAnyFlags(Opt::caseInsensitive)
        && !foldsBeyondCase(options))
        return text.toString();
    const FoldedText f(text, options);
    return f.folded;
}

// One search of a text for one needle, prepared once so that the search can
// be repeated from later offsets (ranges()) without compiling or folding again.
class Searcher
{
public:
    Searcher(QStringView text, QStringView of, StringCompareOptions options)
        : m_text(text)
        , m_options(options)
    {
        // Tested before the empty check, because an empty pattern is still a valid expression
        // while an empty plain text is never found.
        if (options & Opt::regularExpression) {
            m_mode = Mode::expression;
            m_expression = makeRegularExpression(of.toString(), options & Opt::caseInsensitive);
            if (!m_expression.isValid())
                m_mode = Mode::none;
        } else if (of.isEmpty()) {
            m_mode = Mode::none;
        } else if ((options & Opt::literal) && !foldsBeyondCase(options)) {
            // Literal search takes the text as it is, so a match may begin or end inside a
            // character.
            m_mode = Mode::units;
            m_key = of.toString();
        } else {
            // From here on matches must cover whole characters. If each unit of the text is a
            // character, the unit search already ensures that; otherwise the mode stays at
            // characters and the text is folded for it.
            m_key = foldText(of, options);
            // Happens, for instance, when diacritics are ignored and the needle consists only of
            // combining marks.
            if (m_key.isEmpty())
                m_mode = Mode::none;
            else if (isOneCharacterPerUnit(text) && !foldsBeyondCase(options))
                m_mode = Mode::units;
            else
                m_folded.emplace(text, options);
        }
    }

    // The occurrence in the text from offset `from` to the end.
    std::optional<IndexRange> find(qsizetype from) const
    {
        // Clamping lets the modes slice at `from` and look it up without checks of their own.
        from = std::clamp<qsizetype>(from, 0, m_text.size());
        switch (m_mode) {
        case Mode::none:
            return std::nullopt;
        case Mode::expression:
            return findExpression(from);
        case Mode::units:
            return findUnits(from);
        case Mode::characters:
            return findCharacters(from);
        }
        return std::nullopt;
    }

private:
    enum class Mode { none, expression, units, characters };

    std::optional<IndexRange> findExpression(qsizetype from) const
    {
        if (!(m_options & Opt::backwards)) {
            // The whole text is passed with an offset, not a slice, so lookbehinds see what
            // precedes `from` and "^" does not match there merely because the search starts there.
            const auto match = m_expression.match(m_text, from, QRegularExpression::NormalMatch,
                m_options & Opt::anchored ? QRegularExpression::AnchorAtOffsetMatchOption
                                          : QRegularExpression::NoMatchOption);
            if (!match.hasMatch())
                return std::nullopt;
            return IndexRange { match.capturedStart(), match.capturedEnd() };
        }
        // Expressions are matched forwards only, so a backwards search walks all matches and keeps
        // the last one, or with `anchored` the one ending at the end of the text. For "\d+" in
        // "a12b34" that is {4, 6}, not the {5, 6} a scan from the right would meet first.
        std::optional<IndexRange> last;
        auto it = m_expression.globalMatch(m_text, from);
        while (it.hasNext()) {
            const auto match = it.next();
            if (!(m_options & Opt::anchored) || match.capturedEnd() == m_text.size())
                last = IndexRange { match.capturedStart(), match.capturedEnd() };
        }
        return last;
    }

    std::optional<IndexRange> findUnits(qsizetype from) const
    {
        const Qt::CaseSensitivity cs
            = m_options & Opt::caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
        const QStringView part = m_text.sliced(from);
        qsizetype at = -1;
        // Anchored means at the start of the remaining part, or at its end when searching
        // backwards.
        if (m_options & Opt::anchored) {
            if (m_options & Opt::backwards)
                at = part.endsWith(m_key, cs) ? part.size() - m_key.size() : -1;
            else
                at = part.startsWith(m_key, cs) ? 0 : -1;
        } else {
            at = m_options & Opt::backwards ? part.lastIndexOf(m_key, -1, cs) : part.indexOf(m_key, 0, cs);
        }
        if (at < 0)
            return std::nullopt;
        // Positions in the part are relative to `from`: with from 4, at 2 and a key of 3 units the
        // range is {6, 9}.
        return IndexRange { from + at, from + at + m_key.size() };
    }

    std::optional<IndexRange> findCharacters(qsizetype from) const
    {
        const FoldedText &f = *m_folded;
        // The search starts at the first character boundary at or after `from`.
        const auto first = std::lower_bound(f.source.begin(), f.source.end(), from);
        // The closing entry of source is the text size, which `from` cannot exceed, so `first`
        // always points at an entry.
        const qsizetype lo = f.target[size_t(first - f.source.begin())];
        const qsizetype n = f.folded.size();
        const bool backwards = m_options & Opt::backwards;
        const bool anchored = m_options & Opt::anchored;
        const qsizetype k = m_key.size();
        // Candidates are tried until one starts and ends on character boundaries.
        qsizetype at = backwards ? f.folded.lastIndexOf(m_key) : f.folded.indexOf(m_key, lo);
        while (at >= lo) {
            // Giving up at once is right: forwards, later candidates lie further from the start,
            // and backwards, earlier ones lie further from the end.
            if (anchored && (backwards ? at + k != n : at != lo))
                return std::nullopt;
            // A flag emoji is one character of two regional indicators, four units. Looking for
            // its first indicator alone hits at 0, but offset 2 is no boundary, so the candidate
            // is rejected.
            const auto start = f.sourceOffset(at);
            const auto end = f.sourceOffset(at + k);
            if (start && end)
                return IndexRange { *start, *end };
            // Candidate 0 must end the loop here, because lastIndexOf takes -1 as the last
            // position and would start over from the end.
            if (backwards)
                at = at == 0 ? -1 : f.folded.lastIndexOf(m_key, at - 1);
            else
                at = f.folded.indexOf(m_key, at + 1);
        }
        return std::nullopt;
    }

    // A view, so the text must outlive the Searcher.
    QStringView m_text;
    StringCompareOptions m_options;
    Mode m_mode = Mode::characters;
    QString m_key;
    QRegularExpression m_expression;
    // Filled only in the characters mode; findCharacters dereferences it unchecked.
    std::optional<FoldedText> m_folded;
};

} // namespace

std::optional<IndexRange> rangeOf(
    QStringView text, QStringView of, StringCompareOptions options, qsizetype from)
{
    return Searcher(text, of, options).find(from);
}

// The result is not a character position: in "👍a" the "a" is at 2, although it is the second
// character.
std::optional<qsizetype> indexInt(QStringView text, const Character &of)
{
    const auto r = rangeOf(text, of.text());
    return r ? std::optional(r->lowerBound) : std::nullopt;
}

std::optional<qsizetype> indexInt(QStringView text, QStringView of)
{
    const auto r = rangeOf(text, of);
    return r ? std::optional(r->lowerBound) : std::nullopt;
}

std::optional<qsizetype> index(QStringView text, QStringView of, StringCompareOptions options)
{
    const auto r = rangeOf(text, of, options);
    return r ? std::optional(r->lowerBound) : std::nullopt;
}

// The offset just past the match: for "bc" in "abcd" it is 3.
std::optional<qsizetype> endIndex(QStringView text, QStringView of, StringCompareOptions options)
{
    const auto r = rangeOf(text, of, options);
    return r ? std::optional(r->upperBound) : std::nullopt;
}

std::vector<IndexRange> ranges(QStringView text, QStringView of, StringCompareOptions options)
{
    std::vector<IndexRange> found;
    // An empty text gives no ranges, even for an expression that would match it.
    if (text.isEmpty())
        return found;
    const Searcher searcher(text, of, options);
    std::optional<CharacterBoundaries> chars; // only needed after an empty match
    qsizetype s = 0;
    while (s < text.size()) {
        const auto r = searcher.find(s);
        if (!r)
            break;
        found.push_back(*r);
        s = r->upperBound;
        // Without a step forward the same empty match would be found for ever. For "x*" in "axb"
        // the searches start at 0, 1 and 2 and find {0, 0}, {1, 2} and {2, 2}.
        if (r->isEmpty()) {
            if (!chars)
                chars.emplace(text);
            // Goes on to the next character boundary, so that the following search does not start
            // inside a character.
            qsizetype next = r->lowerBound + 1;
            while (next < text.size() && !chars->position(next))
                ++next;
            s = next;
        }
    }
    return found;
}

std::vector<qsizetype> indices(QStringView text, QStringView of, StringCompareOptions options)
{
    std::vector<qsizetype> starts;
    for (const IndexRange &r : ranges(text, of, options))
        starts.push_back(r.lowerBound);
    return starts;
}

} // namespace Vodoziriru
