#include "Vodoziriru/Extensions/String+Search.h"

#include "Vodoziriru/Extensions/CharacterBoundaries.h"
#include "Vodoziriru/Extensions/RegularExpression.h"

#include <algorithm>

namespace Vodoziriru {

namespace {

using Opt = StringCompareOption;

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
    return canonicalForm(s);
}

// A text folded character by character, with the boundaries of each
// character in the source and in the folded text.
struct FoldedText
{
    QString folded;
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
        const auto it = std::lower_bound(target.begin(), target.end(), foldedOffset);
        if (it == target.end() || *it != foldedOffset)
            return std::nullopt;
        // Characters that fold to nothing share a folded offset: take the first.
        return source[size_t(it - target.begin())];
    }
};

QString foldText(QStringView text, StringCompareOptions options)
{
    if (isOneCharacterPerUnit(text) && !options.testAnyFlags(Opt::caseInsensitive)
        && !foldsBeyondCase(options))
        return text.toString();
    const FoldedText f(text, options);
    return f.folded;
}

std::optional<IndexRange> rangeOfExpression(
    QStringView text, QStringView pattern, StringCompareOptions options, qsizetype from)
{
    const QRegularExpression re = makeRegularExpression(pattern.toString(), options & Opt::caseInsensitive);
    if (!re.isValid())
        return std::nullopt;
    if (!(options & Opt::backwards)) {
        const auto match = re.match(text, from, QRegularExpression::NormalMatch,
            options & Opt::anchored ? QRegularExpression::AnchorAtOffsetMatchOption
                                    : QRegularExpression::NoMatchOption);
        if (!match.hasMatch())
            return std::nullopt;
        return IndexRange { match.capturedStart(), match.capturedEnd() };
    }
    std::optional<IndexRange> last;
    auto it = re.globalMatch(text, from);
    while (it.hasNext()) {
        const auto match = it.next();
        if (!(options & Opt::anchored) || match.capturedEnd() == text.size())
            last = IndexRange { match.capturedStart(), match.capturedEnd() };
    }
    return last;
}

std::optional<IndexRange> rangeOfLiteral(
    QStringView text, QStringView of, StringCompareOptions options, qsizetype from)
{
    const Qt::CaseSensitivity cs = options & Opt::caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const QStringView part = text.sliced(from);
    qsizetype at = -1;
    if (options & Opt::anchored) {
        if (options & Opt::backwards)
            at = part.endsWith(of, cs) ? part.size() - of.size() : -1;
        else
            at = part.startsWith(of, cs) ? 0 : -1;
    } else {
        at = options & Opt::backwards ? part.lastIndexOf(of, -1, cs) : part.indexOf(of, 0, cs);
    }
    if (at < 0)
        return std::nullopt;
    return IndexRange { from + at, from + at + of.size() };
}

std::optional<IndexRange> rangeOfCharacters(
    QStringView text, QStringView of, StringCompareOptions options, qsizetype from)
{
    const QStringView part = text.sliced(from);
    const QString key = foldText(of, options);
    if (key.isEmpty())
        return std::nullopt;
    if (isOneCharacterPerUnit(part) && !foldsBeyondCase(options))
        return rangeOfLiteral(text, key, options, from);

    const FoldedText f(part, options);
    const qsizetype n = f.folded.size();
    const bool backwards = options & Opt::backwards;
    const bool anchored = options & Opt::anchored;
    // Candidates are tried until one starts and ends on character boundaries.
    qsizetype at = backwards ? f.folded.lastIndexOf(key) : f.folded.indexOf(key);
    while (at >= 0) {
        if (anchored && (backwards ? at + key.size() != n : at != 0))
            return std::nullopt;
        const auto start = f.sourceOffset(at);
        const auto end = f.sourceOffset(at + key.size());
        if (start && end)
            return IndexRange { from + *start, from + *end };
        if (backwards)
            at = at == 0 ? -1 : f.folded.lastIndexOf(key, at - 1);
        else
            at = f.folded.indexOf(key, at + 1);
    }
    return std::nullopt;
}

} // namespace

std::optional<IndexRange> rangeOf(
    QStringView text, QStringView of, StringCompareOptions options, qsizetype from)
{
    from = std::clamp<qsizetype>(from, 0, text.size());
    if (options & Opt::regularExpression)
        return rangeOfExpression(text, of, options, from);
    if (of.isEmpty())
        return std::nullopt;
    if ((options & Opt::literal) && !foldsBeyondCase(options))
        return rangeOfLiteral(text, of, options, from);
    return rangeOfCharacters(text, of, options, from);
}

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

std::optional<qsizetype> endIndex(QStringView text, QStringView of, StringCompareOptions options)
{
    const auto r = rangeOf(text, of, options);
    return r ? std::optional(r->upperBound) : std::nullopt;
}

std::vector<IndexRange> ranges(QStringView text, QStringView of, StringCompareOptions options)
{
    std::vector<IndexRange> found;
    if (text.isEmpty())
        return found;
    std::optional<CharacterBoundaries> chars; // only needed after an empty match
    qsizetype s = 0;
    while (s < text.size()) {
        const auto r = rangeOf(text, of, options, s);
        if (!r)
            break;
        found.push_back(*r);
        s = r->upperBound;
        if (r->isEmpty()) {
            if (!chars)
                chars.emplace(text);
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
