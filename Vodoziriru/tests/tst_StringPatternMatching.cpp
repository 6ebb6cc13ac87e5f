/*
 * Checks regular-expression helpers, an email test and version comparison. The expression helpers
 * come in two kinds: some hide a bad pattern behind an empty or false result, others return an
 * error that names the cause. Matching works on UTF-16 units, but results are handed out as whole
 * characters, so a match that covers only part of a character needs a rule of its own, which one
 * slot fixes. The tables for emails and versions hold limits and ties that a rewrite could easily
 * shift.
 */
#include "Vodoziriru/Extensions/String+PatternMatching.h"

#include <QTest>

using namespace Vodoziriru;

class tst_StringPatternMatching : public QObject
{
    Q_OBJECT
private slots:
    void allMatches();
    void wholeTextMatch_data();
    void wholeTextMatch();
    void firstMatch();
    void matchesInsideCharactersDoNotConvert();
    void email_data();
    void email();
    void versions_data();
    void versions();
};

void tst_StringPatternMatching::allMatches()
{
    const QString digits = "a1b22c333";
    QCOMPARE(arrayOfMatchesFor(digits, "[0-9]+"), (QStringList { "1", "22", "333" }));
    // The pattern does not compile. This helper reports that as no matches, so a caller cannot
    // tell it from a text without any.
    QVERIFY(arrayOfMatchesFor(digits, "(").isEmpty());
    // The slices point into digits, which must therefore outlive them. The third match starts at
    // index 6, after "a1b22c".
    const QList<QStringView> slices = regex(digits, "[0-9]+");
    QCOMPARE(slices.size(), 3);
    QCOMPARE(slices[2], u"333");
    QCOMPARE(slices[2].data(), digits.constData() + 6); // a view into the receiver

    QCOMPARE(extractAll(digits, "[0-9]+").value(), (QStringList { "1", "22", "333" }));
    // Finding nothing is a success with an empty list; errors are kept for bad patterns.
    QCOMPARE(extractAll(u"abc", "[0-9]+").value(), QStringList());
    QCOMPARE(matches(QRegularExpression("b+"), u"abbcb").size(), 2);

    // Searches run over the whole text in UTF-16 units.
    QCOMPARE(arrayOfMatchesFor(QString::fromUtf8("😀 answer 42"), "[0-9]+"), QStringList { "42" });
    // Unicode-aware classes, as the platform's expressions have them.
    QCOMPARE(arrayOfMatchesFor(QString::fromUtf8("día ٣"), "\\w+"),
        (QStringList { QString::fromUtf8("día"), QString::fromUtf8("٣") }));
}

void tst_StringPatternMatching::wholeTextMatch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("expected");
    QTest::newRow("whole") << "abc"
                           << "[a-z]+" << true;
    QTest::newRow("trailing digit") << "abc1"
                                    << "[a-z]+" << false;
    QTest::newRow("leading digit") << "1abc"
                                   << "[a-z]+" << false;
    // The first match is "abc", which does not span the text, so the result is false.
    QTest::newRow("only first match counts") << "abc def"
                                             << "[a-z]+" << false;
    // A pattern that does not compile counts as no match, with no error.
    QTest::newRow("invalid") << "abc"
                             << "(" << false;
}

void tst_StringPatternMatching::wholeTextMatch()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(bool, expected);
    QCOMPARE(isMatchToRegex(text, pattern), expected);
}

void tst_StringPatternMatching::firstMatch()
{
    QCOMPARE(extractRegExp(u"ab12cd34", "[0-9]+"), std::optional<QString>("12"));
    // A missing match and the invalid pattern below give the same empty optional; extract is the
    // form that tells them apart.
    QCOMPARE(extractRegExp(u"abcd", "[0-9]+"), std::nullopt);
    QCOMPARE(extractRegExp(u"abcd", "("), std::nullopt);

    QCOMPARE(extract(u"ab12", "[0-9]+").value(), QString("12"));
    // No match is an error here, although extractAll treats it as a success.
    const auto missing = extract(u"abc", "x");
    QCOMPARE(missing.error().domain(), QString("VOV"));
    QCOMPARE(missing.error().code(), 0);
    QCOMPARE(missing.error().localizedDescription(), QString("can't find first match for RegExt: x"));

    const auto invalid = extract(u"abc", "(");
    // The domain separates a bad pattern from a missing match, which has its own domain above.
    QCOMPARE(invalid.error().domain(), QString("QRegularExpression"));
    QVERIFY(!invalid.error().localizedDescription().isEmpty());
    // Both helpers report the same error for the same bad pattern, so callers can handle it in one
    // way.
    QCOMPARE(extractAll(u"abc", "(").error(), invalid.error());
}

void tst_StringPatternMatching::matchesInsideCharactersDoNotConvert()
{
    // "e" matches the base letter of a decomposed é, which is not a whole character.
    const QString decomposed = QString::fromUtf8("e\u0301 e");
    // Of the two matches, the one inside the accented letter is dropped and only the free-standing
    // "e" is left.
    QCOMPARE(arrayOfMatchesFor(decomposed, "e"), QStringList { "e" });
    // Here the partial match stays in the list as an empty text, so the number of entries still
    // equals the number of matches.
    QCOMPARE(extractAll(decomposed, "e").value(), (QStringList { "", "e" }));
    // The first match decides even when it cannot be converted: the result is present but empty,
    // and the later whole "e" is not tried.
    QCOMPARE(extractRegExp(decomposed, "e"), std::optional<QString>(""));
    QCOMPARE(extract(decomposed, "e").value(), QString());

    // Half of a flag is not a character either.
    const QString flags = QString::fromUtf8("🇫🇷");
    // A flag is two code points. Matching the first alone yields nothing, while the pattern below
    // covers both and returns the flag.
    QVERIFY(arrayOfMatchesFor(flags, "\\x{1F1EB}").isEmpty());
    QCOMPARE(arrayOfMatchesFor(flags, "\\x{1F1EB}\\x{1F1F7}"), QStringList { flags });
}

void tst_StringPatternMatching::email_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("dot and plus") << "first.last+tag@mail.example.com" << true;
    // The domain needs at least one dot.
    QTest::newRow("no dotted label") << "user@com" << false;
    QTest::newRow("leading dot") << ".user@example.com" << false;
    QTest::newRow("one-letter final label") << "user@example.c" << false;
    // The whole text has to be an address; one trailing space is enough to refuse it.
    QTest::newRow("space after") << "user@example.com " << false;
    QTest::newRow("non-ASCII local part") << QString::fromUtf8("usér@example.com") << false;
    // Together with the next row this pins the limit: 32 characters before the "@" pass and 33
    // fail.
    QTest::newRow("32-character local part") << QString(32, 'a') + "@example.com" << true;
    QTest::newRow("33-character local part") << QString(33, 'a') + "@example.com" << false;
}

void tst_StringPatternMatching::email()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(isEmail(text), expected);
}

void tst_StringPatternMatching::versions_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("other");
    // The sign tells how version compares with other: -1 less, 0 equal, 1 greater.
    QTest::addColumn<int>("order");
    // Missing pieces at the end count as zero, so 1.0 is compared as 1.0.0.
    QTest::newRow("padded equal") << "1.0"
                                  << "1.0.0" << 0;
    // Pieces compare as numbers: 10 is greater than 9, though "1.10" sorts before "1.9" as text.
    QTest::newRow("numeric pieces") << "1.10"
                                    << "1.9" << 1;
    // The first differing piece decides, 2 against 1, whatever the number of pieces.
    QTest::newRow("shorter but greater") << "2"
                                         << "1.9.9" << 1;
    QTest::newRow("shorter and less") << "1.2"
                                      << "1.2.1" << -1;
    QTest::newRow("equal padded") << "1.2"
                                  << "1.2.0" << 0;
    // Leading zeros do not matter: 02 and 2 are the same number.
    QTest::newRow("leading zeros") << "1.02"
                                   << "1.2" << 0;
    // An empty piece ranks below 0. Read as 0 it would make the versions equal, and left out it
    // would turn "1..2" into 1.2, which is greater than 1.0.2.
    QTest::newRow("empty pieces") << "1..2"
                                  << "1.0.2" << -1;
}

void tst_StringPatternMatching::versions()
{
    QFETCH(QString, version);
    QFETCH(QString, other);
    QFETCH(int, order);
    // All five comparisons are derived from the one expected order, so each row also checks that
    // they agree with one another.
    QCOMPARE(isVersionEqualTo(version, other), order == 0);
    QCOMPARE(isVersionGreaterThan(version, other), order > 0);
    QCOMPARE(isVersionGreaterThanOrEqualTo(version, other), order >= 0);
    QCOMPARE(isVersionLessThan(version, other), order < 0);
    QCOMPARE(isVersionLessThanOrEqualTo(version, other), order <= 0);
}

QTEST_GUILESS_MAIN(tst_StringPatternMatching)
#include "tst_StringPatternMatching.moc"
