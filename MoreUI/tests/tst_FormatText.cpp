/*
 * Checks formatText, which fills printf-like conversions, including %@ for any value, from a list
 * of typed arguments. Most cases are rows of one table: each row's plain values become
 * FormatArgument objects and the result is compared in the C locale, so the decimal sign does not
 * depend on the machine. Separate checks cover a locale with a decimal comma and arguments built
 * directly from C++ types. The rows show the main rule: what cannot be filled stays in the text as
 * written.
 */
#include "MoreUI/Localization/FormatText.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace MoreUI;

namespace {

// Keeps each value's type, because the result depends on it: the same conversion treats text,
// fractions and integers differently.
QList<FormatArgument> toArguments(const QVariantList &values)
{
    QList<FormatArgument> arguments;
    for (const QVariant &v : values) {
        switch (v.typeId()) {
        case QMetaType::QString:
            arguments << FormatArgument(v.toString());
            break;
        case QMetaType::Double:
            arguments << FormatArgument(v.toDouble());
            break;
        // Unsigned values need their own case: 18446744073709551615 does not fit into the signed
        // type used below.
        case QMetaType::ULongLong:
            arguments << FormatArgument(v.toULongLong());
            break;
        default:
            // Takes the plain int values of the table as well as qint64 ones.
            arguments << FormatArgument(v.toLongLong());
        }
    }
    return arguments;
}

} // namespace

class tst_FormatText : public QObject
{
    Q_OBJECT
private slots:
    void plainForm_data();
    void plainForm();
    void localeNumbers();
    void textArguments();
};

void tst_FormatText::plainForm_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QString>("text");
    const double nan = std::numeric_limits<double>::quiet_NaN();

    QTest::newRow("no conversion") << "plain" << QVariantList {} << "plain";
    QTest::newRow("double percent") << "100%% sure" << QVariantList {} << "100% sure";
    QTest::newRow("trailing percent") << "50%" << QVariantList {} << "50%";
    QTest::newRow("text") << "Hi %@!" << QVariantList { "Ann" } << "Hi Ann!";
    QTest::newRow("no arguments") << "%@ and %d" << QVariantList {} << "%@ and %d";
    QTest::newRow("one of two") << "%@ and %@" << QVariantList { "a" } << "a and %@";
    // Inserted text is not scanned again, so a "%d" that comes from an argument is left alone and
    // takes no further argument.
    QTest::newRow("arguments are not formats")
        << "%@ %@ %@" << QVariantList { "%@", "%d", "%%" } << "%@ %d %%";
    QTest::newRow("extra arguments") << "%@" << QVariantList { "a", "b" } << "a";
    QTest::newRow("positions") << "%2$@ before %1$@" << QVariantList { "a", "b" } << "b before a";
    // Positions count from 1. One without an argument leaves its conversion standing, while the
    // others in the same format are still filled.
    QTest::newRow("position past the end") << "%3$@ %1$@" << QVariantList { "a" } << "%3$@ a";
    QTest::newRow("position zero") << "%0$@" << QVariantList { "a" } << "%0$@";
    QTest::newRow("length modifier") << "%lld minutes" << QVariantList { 25 } << "25 minutes";
    QTest::newRow("negative") << "%ld" << QVariantList { -7 } << "-7";
    QTest::newRow("smallest integer")
        << "%lld" << QVariantList { std::numeric_limits<qint64>::min() } << "-9223372036854775808";
    QTest::newRow("largest unsigned")
        << "%llu" << QVariantList { std::numeric_limits<quint64>::max() } << "18446744073709551615";
    // The value is taken as 64 bits even without a length modifier, so -1 wraps to 2^64 - 1 and
    // not to 2^32 - 1.
    QTest::newRow("negative as unsigned") << "%u" << QVariantList { -1 } << "18446744073709551615";
    QTest::newRow("radixes") << "%x %X %o" << QVariantList { 255, 255, 8 } << "ff FF 10";
    QTest::newRow("widths and flags")
        << "[%5d|%-5d|%05d|%+d|% d]" << QVariantList { 42, 42, 42, 42, 42 } << "[   42|42   |00042|+42| 42]";
    // "-1.50" has five characters; the zero that fills it to six goes between the sign and the
    // digits.
    QTest::newRow("zero padding keeps the sign") << "%06.2f" << QVariantList { -1.5 } << "-01.50";
    // For integers the precision is the least number of digits: 7 becomes 007, which the width of
    // 5 then pads with two spaces.
    QTest::newRow("integer precision") << "%.3d|%5.3d" << QVariantList { 7, 7 } << "007|  007";
    QTest::newRow("fixed") << "%.2f %f %.0f" << QVariantList { 3.14159, 1.5, 2.25 } << "3.14 1.500000 2";
    QTest::newRow("exponent") << "%e %E" << QVariantList { 12345.678, 0.5 } << "1.234568e+04 5.000000E-01";
    QTest::newRow("general") << "%g %g" << QVariantList { 0.5, 1e20 } << "0.5 1e+20";
    QTest::newRow("integer to a fraction") << "%.1f" << QVariantList { 3 } << "3.0";
    // Fractions are cut towards zero, not rounded: 2.9 gives 2 and -2.9 gives -2.
    QTest::newRow("fraction to an integer") << "%d %d" << QVariantList { 2.9, -2.9 } << "2 -2";
    QTest::newRow("not a number to an integer") << "%d" << QVariantList { nan } << "0";
    // A value beyond the range is held at the largest qint64; a plain C++ cast would be undefined
    // here.
    QTest::newRow("huge fraction to an integer") << "%d" << QVariantList { 1e300 } << "9223372036854775807";
    QTest::newRow("not a number") << "%f %5.1f"
                                  << QVariantList { nan, -std::numeric_limits<double>::infinity() }
                                  << "nan  -inf";
    // A conversion that does not suit its argument still shows the argument's text.
    QTest::newRow("text to a number conversion") << "%d" << QVariantList { "x" } << "x";
    QTest::newRow("numbers to a text conversion") << "%@ %@" << QVariantList { 7, 1.25 } << "7 1.25";
    QTest::newRow("text precision") << "%.3@" << QVariantList { "abcdef" } << "abc";
    QTest::newRow("character") << "%c%C" << QVariantList { 65, 0x416 } << "A\u0416";
    // 0xD800 is half of a surrogate pair and no character by itself, so the replacement character
    // stands in.
    QTest::newRow("invalid character") << "%c" << QVariantList { 0xD800 } << "\uFFFD";
    // In C, %n writes through a pointer. Here it stays as text and uses up no argument, so "a" is
    // left for the %@ after it.
    QTest::newRow("writes nothing through %n") << "%n%@" << QVariantList { "a" } << "%na";
    QTest::newRow("star width stays") << "%*d" << QVariantList { 3, 4 } << "%*d";
    // Both the width and the precision have a limit; beyond it the conversion is kept as text
    // instead of producing a huge string.
    QTest::newRow("huge width stays") << "%99999d|%.99999f" << QVariantList { 1, 1.0 } << "%99999d|%.99999f";
    QTest::newRow("unknown conversion") << "%k %@" << QVariantList { "a" } << "%k a";
}

void tst_FormatText::plainForm()
{
    QFETCH(QString, format);
    QFETCH(QVariantList, arguments);
    QFETCH(QString, text);
    QCOMPARE(formatText(format, toArguments(arguments), QLocale::c()), text);
}

void tst_FormatText::localeNumbers()
{
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QCOMPARE(formatText(QStringLiteral("%.1f ч"), { 1.5 }, russian), "1,5 ч");
    // Only the decimal sign follows the locale: 1234567 gets no group separators, though Russian
    // normally has them.
    QCOMPARE(formatText(QStringLiteral("%d %@"), { 1234567, 2.25 }, russian), "1234567 2,25");
    QCOMPARE(formatText(QStringLiteral("%d %.2f"), { 1234567, 1234.5 }, QLocale::c()), "1234567 1234.50");
}

void tst_FormatText::textArguments()
{
    const char *utf8 = "M\xC3\xBCnchen";
    const QString title = QStringLiteral("Plan \u201C%@\u201D");
    // The title holds a %@ of its own, which must come through untouched both as a view and as a
    // string. The bytes C3 BC are UTF-8 for ü.
    QCOMPARE(formatText(QStringLiteral("%s / %@ / %@"), { utf8, QStringView(title), title }, QLocale::c()),
        QStringLiteral("M\u00FCnchen / Plan \u201C%@\u201D / Plan \u201C%@\u201D"));
    // bool and char count as integers, so 'A' gives its code 65 and not a letter.
    QCOMPARE(formatText(QStringLiteral("%@ %@"), { true, 'A' }, QLocale::c()), "1 65");
}

QTEST_APPLESS_MAIN(tst_FormatText)
#include "tst_FormatText.moc"
