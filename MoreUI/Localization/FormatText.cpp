/*
 * Turns the pieces from parseFormat() into the final text. For each conversion that has an
 * argument, render() picks a renderer by the argument's kind and the letter, and padded() brings
 * the result to its width. Renderers return sign and body apart, so that padding zeros can go
 * between them.
 */
#include "MoreUI/Localization/FormatText.h"

#include "MoreUI/Localization/FormatSpecifier.h"

#include <cmath>

namespace MoreUI {

namespace {

// `numeric` allows zero padding; texts, infinities and not-a-number values leave it off.
struct Rendered
{
    QString sign; // "-", "+", " " or a radix prefix, kept left of zero padding
    QString body;
    bool numeric = false;
};

QString withMinimumDigits(QString digits, const std::optional<int> &precision, const QLocale &numbers)
{
    if (precision && digits.size() < *precision)
        digits.prepend(numbers.zeroDigit().repeated(*precision - digits.size()));
    return digits;
}

// Sign and magnitude are split so that the precision counts digits only: "%.3d" of -5 gives "-"
// and "005". A plus flag wins over a blank one.
Rendered renderSigned(const FormatSpecifier &spec, const FormatArgument &arg, const QLocale &numbers)
{
    const qint64 value = arg.integer();
    Rendered r { {}, {}, true };
    if (value < 0)
        r.sign = numbers.negativeSign();
    else if (spec.forceSign)
        r.sign = numbers.positiveSign();
    else if (spec.spaceSign)
        r.sign = QStringLiteral(" ");
    // The magnitude of the smallest value does not fit a signed integer.
    const quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    r.body = withMinimumDigits(numbers.toString(qulonglong(magnitude)), spec.precision, numbers);
    return r;
}

Rendered renderUnsigned(const FormatSpecifier &spec, const FormatArgument &arg, const QLocale &numbers)
{
    // A negative argument appears as its 64-bit pattern, so -1 under "%x" is sixteen f's. No sign
    // is set, which leaves the plus and blank flags without effect.
    const quint64 bits = arg.bits();
    const QChar c = spec.conversion;
    QString digits;
    if (c == u'u')
        digits = numbers.toString(qulonglong(bits));
    else if (c == u'o')
        digits = QString::number(bits, 8);
    else
        digits = QString::number(bits, 16);
    if (c == u'X')
        digits = digits.toUpper();
    return { {}, withMinimumDigits(digits, spec.precision, numbers), true };
}

Rendered renderFloating(const FormatSpecifier &spec, const FormatArgument &arg, const QLocale &numbers)
{
    const double value = arg.floating();
    QChar c = spec.conversion;
    const bool upper = c.isUpper();
    if (c == u'F')
        c = u'f';
    Rendered r { {}, {}, true };
    // The sign bit is tested instead of `value < 0`, so that negative zero keeps its sign.
    if (std::signbit(value))
        r.sign = numbers.negativeSign();
    else if (spec.forceSign)
        r.sign = numbers.positiveSign();
    else if (spec.spaceSign)
        r.sign = QStringLiteral(" ");
    // Without a precision six is used, so "%f" of 1.5 gives "1.500000".
    r.body = numbers.toString(std::fabs(value), c.toLatin1(), spec.precision.value_or(6));
    // These words must not be zero padded: "%08f" of infinity gets five blanks before "inf".
    if (!std::isfinite(value)) {
        r.body = std::isnan(value) ? QStringLiteral("nan") : QStringLiteral("inf");
        r.numeric = false;
    }
    if (upper)
        r.body = r.body.toUpper();
    return r;
}

Rendered renderText(const FormatSpecifier &spec, const FormatArgument &arg, const QLocale &numbers)
{
    QString text = arg.text(numbers);
    // A number under "%c" is a code point, so 65 gives "A"; surrogates and values above 0x10FFFF
    // become the replacement character. The precision is ignored here, while for other text it
    // cuts: "%.3s" of "Hello" gives "Hel".
    if ((spec.conversion == u'c' || spec.conversion == u'C') && !arg.isText()) {
        const char32_t code = char32_t(arg.bits());
        const bool valid = code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        text = QString::fromUcs4(valid ? &code : U"\uFFFD", 1);
    } else if (spec.precision) {
        text.truncate(*spec.precision);
    }
    return { {}, std::move(text), false };
}

Rendered render(const FormatSpecifier &spec, const FormatArgument &arg, const QLocale &numbers)
{
    const QChar c = spec.conversion;
    // A text given to a numeric conversion is shown as the text it is.
    if (arg.isText() || c == u'@' || c == u's' || c == u'S' || c == u'c' || c == u'C')
        return renderText(spec, arg, numbers);
    if (c == u'd' || c == u'i')
        return renderSigned(spec, arg, numbers);
    if (c == u'u' || c == u'o' || c == u'x' || c == u'X')
        return renderUnsigned(spec, arg, numbers);
    // Of the letters the parser accepts, only f, F, e, E, g and G get this far.
    return renderFloating(spec, arg, numbers);
}

QString padded(const FormatSpecifier &spec, Rendered r, const QLocale &numbers)
{
    const qsizetype length = r.sign.size() + r.body.size();
    // The width is a minimum, so longer results are never cut.
    if (length >= spec.width)
        return r.sign + r.body;
    const qsizetype missing = spec.width - length;
    if (spec.leftAlign)
        return r.sign + r.body + QString(missing, u' ');
    // Integer conversions with a precision pad with blanks, as printf does.
    const bool integer = !QStringLiteral("fFeEgG").contains(spec.conversion);
    // "%05d" of -42 gives "-0042", but "%05.3d" of 7 gives "  007". Left alignment was handled
    // above and so overrides the zero flag.
    if (spec.zeroPad && r.numeric && !(integer && spec.precision))
        return r.sign + numbers.zeroDigit().repeated(missing) + r.body;
    return QString(missing, u' ') + r.sign + r.body;
}

} // namespace

QString formatText(const QString &format, const QList<FormatArgument> &arguments, const QLocale &numbers)
{
    // The renderers share this copy, which keeps the caller's other number options.
    QLocale plain = numbers;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    QString out;
    out.reserve(format.size());
    for (const FormatPiece &piece : parseFormat(format)) {
        if (!piece.specifier) {
            out += piece.text;
            continue;
        }
        const FormatSpecifier &spec = *piece.specifier;
        // A written position can reach 1000 whatever the list holds, so the index is checked
        // before at().
        if (spec.argument >= arguments.size()) {
            out += piece.text;
            continue;
        }
        out += padded(spec, render(spec, arguments.at(spec.argument), plain), plain);
    }
    return out;
}

} // namespace MoreUI
