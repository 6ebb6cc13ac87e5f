/*
 * Checks helpers that cut, split and test text by markers. Their common rule is that text is
 * compared by whole user-visible characters under canonical equivalence, so a precomposed and a
 * decomposed letter match, while part of a combined character does not. The cases also fix what
 * happens at the edges: a missing marker, an empty list of candidates, and separators that touch
 * each other or the ends of the text.
 */
#include "Vodoziriru/Extensions/String+Markers.h"
#include "Vodoziriru/Extensions/String+MultiTests.h"

#include <QTest>

using namespace Vodoziriru;

using Maybe = std::optional<QString>;

class tst_StringMarkers : public QObject
{
    Q_OBJECT
private slots:
    void markerCharacters();
    void markerTexts_data();
    void markerTexts();
    void splitting();
    void listTests();
};

void tst_StringMarkers::markerCharacters()
{
    QCOMPARE(stringBefore(u"key=value", '='), QString("key"));
    QCOMPARE(stringAfter(u"key=value", '='), QString("value"));
    // A missing marker gives an empty text, the same result as a marker at the very start, as in
    // "=x" below. A caller cannot tell the two apart from the result.
    QCOMPARE(stringBefore(u"key=value", ':'), QString());
    QCOMPARE(stringAfter(u"key=value", ':'), QString());
    QCOMPARE(stringBefore(u"=x", '='), QString());
    // A marker matches whole, canonically equal characters only.
    const QString accented = QString::fromUtf8("ae\u0301b");
    // The text holds "e" plus a combining accent and the marker is the single code point, yet they
    // match. The cut falls after both units, so no stray accent precedes "b".
    QCOMPARE(stringAfter(accented, Character(QString::fromUtf8("é"))), QString("b"));
    // The only "e" here is the base of an accented letter, so it is not found as a character of
    // its own.
    QCOMPARE(stringAfter(accented, 'e'), QString());
    QCOMPARE(stringBefore(QString::fromUtf8("x🇫🇷y"), Character(QString::fromUtf8("🇫🇷"))), QString("x"));
}

void tst_StringMarkers::markerTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("close");
    // The optional separates no result, Maybe(), from a result that is empty, Maybe("").
    QTest::addColumn<Maybe>("fromToFirst");
    QTest::addColumn<Maybe>("between");
    QTest::newRow("brackets") << "a[b]c"
                              << "["
                              << "]" << Maybe("[b") << Maybe("b");
    // The two forms differ here: without an opening marker the first gives an empty text and the
    // second gives no result.
    QTest::newRow("no opening marker") << "a[b]c"
                                       << "("
                                       << "]" << Maybe("") << Maybe();
    QTest::newRow("no closing marker") << "a[b]c"
                                       << "["
                                       << ")" << Maybe() << Maybe();
    QTest::newRow("empty inside") << "a[]c"
                                  << "["
                                  << "]" << Maybe("[") << Maybe("");
    // The closing marker is looked for from the opening one onwards. Here "]" at index 1 lies
    // before "[" at index 3, so it does not count.
    QTest::newRow("closing before opening") << "a]b[c"
                                            << "["
                                            << "]" << Maybe() << Maybe();
    // The closing marker may start inside the opening one for the first form only.
    QTest::newRow("overlapping markers") << "x<<y>"
                                         << "<<"
                                         << "<" << Maybe("") << Maybe();
}

void tst_StringMarkers::markerTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, open);
    QFETCH(QString, close);
    QFETCH(Maybe, fromToFirst);
    QFETCH(Maybe, between);
    // In "x<<y>" the opening "<<" starts at index 1. This form finds the closing "<" at that same
    // index and returns an empty text; the form below searches from index 3, where only "y>" is
    // left.
    QCOMPARE(substringFromToFirst(text, open, close), fromToFirst);
    QCOMPARE(substringBetween(text, open, close), between);
}

void tst_StringMarkers::splitting()
{
    // The flag decides whether the marker stays at the end of the result; it has no effect when
    // the marker is missing.
    QCOMPARE(substringToFirst(u"name.ext", u".", true), Maybe("name."));
    QCOMPARE(substringToFirst(u"name.ext", u".", false), Maybe("name"));
    QCOMPARE(substringToFirst(u"name.ext", u"/", true), Maybe());

    // Separators are single characters here, and two in a row enclose an empty piece that is kept.
    QCOMPARE(splitByCharsIn(u"a,b;;c", u",;"), (QStringList { "a", "b", "", "c" }));
    // Splitting gives at least one piece: empty text yields one empty string, not an empty list.
    QCOMPARE(splitByCharsIn(u"", u",;"), QStringList { "" });
    // The emoji is two UTF-16 units but one separator. Splitting at each unit would add an empty
    // piece between "a" and "b".
    QCOMPARE(splitByCharsIn(QString::fromUtf8("a😀b"), QString::fromUtf8("😀")), (QStringList { "a", "b" }));
    QCOMPARE(splitByCharsIn(u",", u","), (QStringList { "", "" }));

    // Here each list entry is a whole separator, so "--" cuts once and not once per dash.
    QCOMPARE(splitBySeparators(u"a--b==c", { "--", "==" }), (QStringList { "a", "b", "c" }));
    QCOMPARE(splitBySeparators(u"a--b", {}), QStringList { "a--b" });
    QCOMPARE(splitBySeparators(u"--a--", { "--" }), (QStringList { "", "a", "" }));
}

void tst_StringMarkers::listTests()
{
    QVERIFY(starts(u"report.pdf", u"rep"));
    QVERIFY(!starts(u"report.pdf", u"pdf"));
    QVERIFY(ends(u"report.pdf", u".pdf"));
    QVERIFY(starts(u"x", u""));
    QVERIFY(startsWithOneOf(u"report.pdf", { "img", "rep" }));
    QVERIFY(hasPrefix(u"report.pdf", { "img", "rep" }));
    QVERIFY(!endsWithOneOf(u"report.pdf", { ".doc", ".txt" }));
    QVERIFY(hasSuffix(u"report.pdf", { ".doc", ".pdf" }));
    // An empty list has no candidate to match, so both "one of" tests are false, whereas a single
    // empty prefix, as above, matches.
    QVERIFY(!startsWithOneOf(u"report.pdf", {}));
    QVERIFY(!endsWithOneOf(u"report.pdf", {}));

    // With nothing required, "all of" holds, while "one of" below fails for the same empty list.
    QVERIFY(containsAllOf(u"abc", {}));
    QVERIFY(!containsOneOf(u"abc", {}));
    QVERIFY(containsOneOf(u"abc", { "x", "bc" }));
    QVERIFY(!containsAllOf(u"abc", { "a", "x" }));

    const QString precomposed = QString::fromUtf8("é");
    QVERIFY(equalToOneOf(precomposed, { "x", QString::fromUtf8("e\u0301") }));
    QVERIFY(!equalToOneOf(precomposed, {}));
    // Prefixes and suffixes compare whole characters.
    QVERIFY(!starts(QString::fromUtf8("e\u0301x"), u"e"));
    // The suffix is one code point and the text ends in two, so a comparison of raw units would
    // miss this match.
    QVERIFY(ends(QString::fromUtf8("cafe\u0301"), precomposed));
    // The text does end in this regional indicator, but there it is the second half of a flag.
    QVERIFY(!ends(QString::fromUtf8("🇫🇷🇩🇪"), QString::fromUtf8("🇪")));
}

QTEST_GUILESS_MAIN(tst_StringMarkers)
#include "tst_StringMarkers.moc"
