/*
 * Cuts a format text into literal and conversion pieces. parseFormat() jumps from percent sign to
 * percent sign and collects the literal text between them, while readSpecifier() tries to read a
 * conversion at each. On failure the sign joins the literal text and the scan resumes right behind
 * it. The counter `next` runs through the whole text and hands arguments to conversions without a
 * written position.
 */
#include "MoreUI/Localization/FormatSpecifier.h"

namespace MoreUI {

namespace {

// Widths, precisions and positions above this are no conversion: a text cannot
// ask for a megabyte of padding or overflow the parser.
constexpr int kLargestNumber = 1000;

const QString kConversions = QStringLiteral("diuoxXfFeEgGcCsS@");
const QString kLengths = QStringLiteral("hlqLzjt");

// Reads a decimal number at `at`; nothing when there is no digit or it is too large.
std::optional<int> readNumber(const QString &text, qsizetype &at)
{
    if (at >= text.size() || text[at] < u'0' || text[at] > u'9')
        return std::nullopt;
    int value = 0;
    while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
        value = value * 10 + (text[at].unicode() - '0');
        // Tested after each digit, so the value never passes 10009 and cannot overflow; 1000
        // itself is accepted.
        if (value > kLargestNumber)
            return std::nullopt;
        ++at;
    }
    return value;
}

// Parses the conversion that starts with the percent sign at `start`; sets
// `end` past it.
std::optional<FormatSpecifier> readSpecifier(const QString &text, qsizetype start, qsizetype &end, int &next)
{
    FormatSpecifier spec;
    qsizetype at = start + 1;

    std::optional<int> position;
    {
        // Digits here may be a width instead: in "%5d" no dollar sign follows, so `at` stays and
        // the 5 is read again below. "%2$@" gives index 1.
        qsizetype probe = at;
        if (const auto n = readNumber(text, probe);
            n && *n > 0 && probe < text.size() && text[probe] == u'$') {
            position = *n - 1;
            at = probe + 1;
        }
    }
    // Flags may come in any order and repeat; '#' and the apostrophe are accepted without effect.
    // A leading 0 is consumed here, so a width starts with 1 to 9.
    for (; at < text.size(); ++at) {
        const QChar c = text[at];
        if (c == u'-')
            spec.leftAlign = true;
        else if (c == u'+')
            spec.forceSign = true;
        else if (c == u' ')
            spec.spaceSign = true;
        else if (c == u'0')
            spec.zeroPad = true;
        else if (c != u'#' && c != u'\'')
            break;
    }
    if (at < text.size() && text[at] >= u'1' && text[at] <= u'9') {
        const auto width = readNumber(text, at);
        if (!width)
            return std::nullopt;
        spec.width = *width;
    }
    if (at < text.size() && text[at] == u'.') {
        ++at;
        const bool digits = at < text.size() && text[at] >= u'0' && text[at] <= u'9';
        // A dot without digits means precision 0, so "%.f" shows no decimals.
        const auto precision = digits ? readNumber(text, at) : std::optional<int>(0);
        if (!precision)
            return std::nullopt;
        spec.precision = *precision;
    }
    for (int i = 0; i < 2 && at < text.size() && kLengths.contains(text[at]); ++i)
        ++at;
    if (at >= text.size() || !kConversions.contains(text[at]))
        return std::nullopt;
    spec.conversion = text[at];
    end = at + 1;
    // The counter moves only for a complete conversion without a position: in "%n %d" and in "%2$@
    // %d" alike, "%d" takes argument 0.
    spec.argument = position ? *position : next++;
    return spec;
}

} // namespace

std::vector<FormatPiece> parseFormat(const QString &format)
{
    std::vector<FormatPiece> pieces;
    QString literal;
    int next = 0;
    qsizetype at = 0;
    while (at < format.size()) {
        const qsizetype percent = format.indexOf(u'%', at);
        if (percent < 0) {
            literal += QStringView(format).mid(at);
            break;
        }
        literal += QStringView(format).mid(at, percent - at);
        // Both signs are consumed together; otherwise the second one in "%%d" would start a
        // conversion.
        if (percent + 1 < format.size() && format[percent + 1] == u'%') {
            literal += u'%';
            at = percent + 2;
            continue;
        }
        qsizetype end = 0;
        if (auto spec = readSpecifier(format, percent, end, next)) {
            // Literal text collected so far goes out first to keep the order; the exchange empties
            // it for the next run.
            if (!literal.isEmpty())
                pieces.push_back({ std::exchange(literal, {}), std::nullopt });
            pieces.push_back({ format.mid(percent, end - percent), std::move(spec) });
            at = end;
        } else {
            literal += u'%';
            at = percent + 1;
        }
    }
    if (!literal.isEmpty())
        pieces.push_back({ std::move(literal), std::nullopt });
    return pieces;
}

} // namespace MoreUI
