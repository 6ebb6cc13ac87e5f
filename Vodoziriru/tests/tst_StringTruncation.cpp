/*
 * Checks the string helpers that truncate, pad, repeat, trim, capitalise, filter and replace. Most
 * of them work on whole characters under canonical equivalence, so flags, joined emoji and
 * accented letters are kept or removed as a unit; the character-set filters go scalar by scalar
 * instead. Truncation, trimming and capitalisation run from tables, where a row lists one expected
 * result per variant of the helper. The remaining tests compare single calls directly.
 */
#include "Vodoziriru/Extensions/String+Rewriting.h"
#include "Vodoziriru/Extensions/String+Trimming.h"
#include "Vodoziriru/Extensions/String+Truncation.h"

#include <QTest>

using namespace Vodoziriru;

static const QString ellipsis = QString::fromUtf8("…");

class tst_StringTruncation : public QObject
{
    Q_OBJECT
private slots:
    void truncation_data();
    void truncation();
    void truncationCountsCharacters();
    void paddingRepeatingAndCutting();
    void trimming_data();
    void trimming();
    void capitalization_data();
    void capitalization();
    void filteringAndReplacing();
};

void tst_StringTruncation::truncation_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("center");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("start");
    const QString t = "abcdefghij";
    // The centre form keeps 5 / 2 = 2 characters on either side and drops the odd one. The other
    // two forms keep the full five and add the mark on top, so their result is six long.
    QTest::newRow("odd") << t << 5 << "ab…ij"
                         << "abcde…"
                         << "…fghij";
    QTest::newRow("even") << t << 6 << "abc…hij"
                          << "abcdef…"
                          << "…efghij";
    // Text that already fits comes back unchanged and without a mark, both at the exact count and
    // above it.
    QTest::newRow("count") << t << 10 << t << t << t;
    QTest::newRow("above count") << t << 12 << t << t << t;
    // Half of one rounds down to zero, so the centre form is left with the mark alone.
    QTest::newRow("1") << t << 1 << "…"
                       << "a…"
                       << "…j";
    QTest::newRow("0") << t << 0 << "…"
                       << "…"
                       << "…";
    // A negative length acts like zero: nothing of the text remains, just the mark.
    QTest::newRow("negative") << t << -3 << "…"
                              << "…"
                              << "…";
    QTest::newRow("short") << "abcdef" << 3 << "a…f"
                           << "abc…"
                           << "…def";
}

void tst_StringTruncation::truncation()
{
    QFETCH(QString, text);
    QFETCH(int, length);
    QFETCH(QString, center);
    QFETCH(QString, end);
    QFETCH(QString, start);
    QCOMPARE(truncCenter(text, length, ellipsis), center);
    QCOMPARE(truncEnd(text, length, ellipsis), end);
    QCOMPARE(truncStart(text, length, ellipsis), start);
}

void tst_StringTruncation::truncationCountsCharacters()
{
    const QString fr = QString::fromUtf8("🇫🇷");
    const QString de = QString::fromUtf8("🇩🇪");
    const QString flags = fr + de + de + de + de;
    // Five flags cut to two keep one whole flag per side. Counting UTF-16 units would tear them
    // apart, as a flag takes four.
    QCOMPARE(truncCenter(flags, 2, ellipsis), fr + ellipsis + de);

    const QString family = QString::fromUtf8("👨‍👩‍👧");
    const QString mixed = family + QString::fromUtf8("e\u0301") + "xyz";
    QCOMPARE(truncEnd(mixed, 2, ellipsis), family + QString::fromUtf8("e\u0301") + ellipsis);
    // The text has five characters (family, é, x, y, z), so keeping four drops the family alone.
    // The empty mark adds nothing.
    QCOMPARE(truncStart(mixed, 4, u""), QString::fromUtf8("e\u0301xyz"));
    // Five characters padded to six gain one space, whatever the number of code units.
    QCOMPARE(force(mixed, 6), mixed + " ");
}

void tst_StringTruncation::paddingRepeatingAndCutting()
{
    QCOMPARE(force(u"abc", 5), QString("abc  "));
    // Padding sets a minimum length: longer text is not cut.
    QCOMPARE(force(u"abcdef", 3), QString("abcdef"));
    QCOMPARE(QString("ab") * 3, QString("ababab"));
    // The count may stand on either side of the operator, and zero gives an empty string.
    QCOMPARE(0 * QString("ab"), QString());
    QCOMPARE(dropFirstCustom(u"abc", 3), QString());
    // Dropping exactly as many characters as there are gives an empty string, but asking for more
    // gives a single line feed.
    QCOMPARE(dropFirstCustom(u"abc", 4), QString("\n"));
    QCOMPARE(dropFirstCustom(QString::fromUtf8("🇫🇷x"), 1), QString("x"));

    QCOMPARE(removePostfix(u"file.txt", u".txt"), QString("file"));
    QCOMPARE(removePostfix(u"file.txt", u".md"), QString("file.txt"));
    // A postfix longer than the text cannot match, so the text is returned whole, as it is for a
    // mismatch or an empty postfix.
    QCOMPARE(removePostfix(u"txt", u".txt"), QString("txt"));
    QCOMPARE(removePostfix(u"file", u""), QString("file"));
    // Postfixes compare under canonical equivalence and by whole characters.
    QCOMPARE(removePostfix(QString::fromUtf8("cafe\u0301"), QString::fromUtf8("é")), QString("caf"));
    QCOMPARE(removePostfix(QString::fromUtf8("cafe\u0301"), u"e"), QString::fromUtf8("cafe\u0301"));
}

void tst_StringTruncation::trimming_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("chars"); // empty: whitespaceChars()
    QTest::addColumn<QString>("both");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::newRow("spaces") << "  a b  "
                            << ""
                            << "a b"
                            << "a b  "
                            << "  a b";
    QTest::newRow("x") << "xxaxx"
                       << "x"
                       << "a"
                       << "axx"
                       << "xxa";
    QTest::newRow("only x") << "xxx"
                            << "x"
                            << ""
                            << ""
                            << "";
    // CR LF forms one character that the default list does not match, so it survives, whereas the
    // lone LF in the next row is trimmed.
    QTest::newRow("CR LF is one character") << "a\r\n"
                                            << ""
                                            << "a\r\n"
                                            << "a\r\n"
                                            << "a\r\n";
    QTest::newRow("lone LF") << "a\n"
                             << ""
                             << "a"
                             << "a\n"
                             << "a";
    // The default list reaches beyond ASCII: U+00A0 and U+3000 are trimmed too.
    QTest::newRow("no-break and ideographic spaces")
        << QString::fromUtf8("\u00A0a\u3000") << ""
        << "a" << QString::fromUtf8("a\u3000") << QString::fromUtf8("\u00A0a");
    QTest::newRow("decomposed é trims precomposed member")
        << QString::fromUtf8("e\u0301ae\u0301") << QString::fromUtf8("é") << "a"
        << QString::fromUtf8("ae\u0301") << QString::fromUtf8("e\u0301a");
    // The first character is é as a whole. Trimming the bare e would leave a stray accent at the
    // front.
    QTest::newRow("base letter does not trim accented")
        << QString::fromUtf8("e\u0301a") << "e" << QString::fromUtf8("e\u0301a")
        << QString::fromUtf8("e\u0301a") << QString::fromUtf8("e\u0301a");
}

void tst_StringTruncation::trimming()
{
    QFETCH(QString, text);
    QFETCH(QString, chars);
    QFETCH(QString, both);
    QFETCH(QString, start);
    QFETCH(QString, end);
    // The chars column becomes a single list member, so a row must hold exactly one character or
    // stay empty for the default list.
    const std::vector<Character> list
        = chars.isEmpty() ? whitespaceChars() : std::vector { Character(chars) };
    QCOMPARE(trim(text, list), both);
    QCOMPARE(trimStart(text, list), start);
    QCOMPARE(trimEnd(text, list), end);
    // The overload for one character must give the same result as a list with that one member.
    if (!chars.isEmpty())
        QCOMPARE(trim(text, Character(chars)), both);
    // With no characters to trim, the text comes back whole, outer spaces included.
    QCOMPARE(trim(text, std::vector<Character> {}), text);
}

void tst_StringTruncation::capitalization_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("only");
    // The first form leaves the rest of the text alone, the second lowers it as well.
    QTest::newRow("mixed") << "hELLO wORLD"
                           << "HELLO wORLD"
                           << "Hello world";
    QTest::newRow("upper rest") << "hELLO"
                                << "HELLO"
                                << "Hello";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    // ß grows into two letters. The rest that gets lowered starts after the source character, not
    // after the first output letter, hence "SSx" and not "Ssx".
    QTest::newRow("sharp s") << QString::fromUtf8("ßX") << "SSX"
                             << "SSx";
    QTest::newRow("decomposed") << QString::fromUtf8("e\u0301T") << QString::fromUtf8("E\u0301T")
                                << QString::fromUtf8("E\u0301t");
}

void tst_StringTruncation::capitalization()
{
    QFETCH(QString, text);
    QFETCH(QString, first);
    QFETCH(QString, only);
    QCOMPARE(capitalizingFirstLetter(text), first);
    QCOMPARE(capitalizingFirstLetterOnly(text), only);
    // The in-place forms must match the returning ones. The copy is reset before the second call,
    // because the first has already changed it.
    QString inPlace = text;
    capitalizeFirstLetter(inPlace);
    QCOMPARE(inPlace, first);
    inPlace = text;
    capitalizeFirstLetterOnly(inPlace);
    QCOMPARE(inPlace, only);
}

void tst_StringTruncation::filteringAndReplacing()
{
    QCOMPARE(filterContains(u"a1b2", CharacterSet::decimalDigits()), QString("12"));
    QCOMPARE(filterNotContains(u"a1b2", CharacterSet::decimalDigits()), QString("ab"));
    // Scalars, not characters: the accent can outlive its letter.
    QCOMPARE(
        filterNotContains(QString::fromUtf8("e\u0301"), CharacterSet(u"e")), QString::fromUtf8("\u0301"));
    // The emoji lies outside the 16-bit range, so the filter has to join its surrogate pair before
    // it looks up the set.
    QCOMPARE(filterContains(QString::fromUtf8("x😀y"), CharacterSet(QString::fromUtf8("😀"))),
        QString::fromUtf8("😀"));

    QCOMPARE(replacing(u"a.b.c", u".", u"--"), QString("a--b--c"));
    // An empty needle replaces nothing instead of matching between the letters.
    QCOMPARE(replacing(u"abc", u"", u"x"), QString("abc"));
    // $1 to $3 insert the captured groups, and the escaped dollar comes out as a plain one.
    QCOMPARE(replace(u"2024-05-01", "(\\d+)-(\\d+)-(\\d+)", u"$3/$2/$1 \\$"), QString("01/05/2024 $"));
    // An expression that does not compile leaves the text as it was.
    QCOMPARE(replace(u"abc", "(", u"x"), QString("abc"));

    // The longer needle wins although it is listed second: "abc" becomes one dash, then the "a" of
    // the remaining "ab" another. Replacing in list order would give "-bc-b".
    QCOMPARE(replacingAllOf(u"abcab", { "a", "abc" }, u"-"), QString("--b"));
    QCOMPARE(
        replacingAllOf(u"ABCab", { "a", "abc" }, u"-", StringCompareOption::caseInsensitive), QString("--b"));
    // The run "22" is one match and yields a single mark.
    QCOMPARE(replacingAllOf(u"a1b22", { "[0-9]+" }, u"#", StringCompareOption::regularExpression),
        QString("a#b#"));
    // The second argument is a set of single characters, not a word to look for.
    QCOMPARE(replacingAllSymbolsIn(u"a-b_c", u"-_", u" "), QString("a b c"));
    QCOMPARE(replacingAllSymbolsIn(u"", u"-_", u" "), QString());
    QCOMPARE(replacingAllSymbolsIn(u"a-b", u"", u" "), QString("a-b"));
    // The precomposed member matches the decomposed é as a whole, while the plain e after it
    // stays.
    QCOMPARE(
        replacingAllSymbolsIn(QString::fromUtf8("e\u0301e"), QString::fromUtf8("é"), u"*"), QString("*e"));
}

QTEST_GUILESS_MAIN(tst_StringTruncation)
#include "tst_StringTruncation.moc"
