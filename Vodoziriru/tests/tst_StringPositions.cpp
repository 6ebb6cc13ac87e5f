/*
 * Pins down how strings are read, replaced, cut and searched by position. Positions given as an
 * index or IndexRange to at(), replaceAt() and the cutting helpers count whole user-perceived
 * characters, while Utf16Range counts code units. Out-of-range input is clamped or yields an empty
 * or absent value, depending on the helper. Qt Test runs the private slots, and a slot ending in
 * _data fills the table that its namesake then walks row by row. The two shared constants stay
 * unchanged because the writing tests work on copies.
 */
#include "Vodoziriru/Extensions/String+Positions.h"
#include "Vodoziriru/Extensions/String+Search.h"

#include <QTest>

using namespace Vodoziriru;

static const QString hello = "hello";
// The emoji is one character but two UTF-16 units, so unit offset 1 falls inside its surrogate
// pair.
static const QString emojiFirst = QString::fromUtf8("😀ab");

class tst_StringPositions : public QObject
{
    Q_OBJECT
private slots:
    void reads();
    void writes();
    void utf16Ranges();
    void cuts();
    void clampedAndUnclampedSlices();
    void locationAndLength_data();
    void locationAndLength();
    void lookups();
    void searchOptions_data();
    void searchOptions();
    void allOccurrences();
};

void tst_StringPositions::reads()
{
    QCOMPARE(at(hello, 1), QString("e"));
    // With five characters the last index is 4. A single read past either end gives an empty
    // string, and QCOMPARE treats null and empty strings as equal.
    QCOMPARE(at(hello, 5), QString());
    QCOMPARE(at(hello, -1), QString());
    QCOMPARE(at(hello, IndexRange { 1, 3 }), QString("el"));
    // Range ends are clamped: {3, 10} acts as {3, 5}, {-5, 2} as {0, 2}, and {7, 9} has nothing
    // left.
    QCOMPARE(at(hello, IndexRange { 3, 10 }), QString("lo"));
    QCOMPARE(at(hello, IndexRange { -5, 2 }), QString("he"));
    QCOMPARE(at(hello, IndexRange { 7, 9 }), QString());

    // The flag takes four UTF-16 units and e with U+0301 takes two, yet each is one character, so
    // this text has three.
    const QString mixed = QString::fromUtf8("🇫🇷e\u0301x");
    QCOMPARE(at(mixed, 1), QString::fromUtf8("e\u0301"));
    QCOMPARE(at(mixed, IndexRange { 0, 2 }), QString::fromUtf8("🇫🇷e\u0301"));
    QCOMPARE(character(hello, 1), std::optional<Character>('e'));
    QCOMPARE(character(hello, 5), std::nullopt);
    // Equality of characters follows canonical equivalence: the decomposed é from the text equals
    // the precomposed one.
    QCOMPARE(character(mixed, 1), std::optional(Character(QString::fromUtf8("é"))));
}

void tst_StringPositions::writes()
{
    QString s = hello;
    replaceAt(s, 0, u"J");
    QCOMPARE(s, QString("Jello"));
    s = hello;
    replaceAt(s, IndexRange { 1, 5 }, u"i");
    QCOMPARE(s, QString("hi"));
    s = "abc";
    // A range wholly past the end shrinks to the empty range at the end, so the text is appended;
    // one wholly below zero is prepended.
    replaceAt(s, IndexRange { 5, 7 }, u"x");
    QCOMPARE(s, QString("abcx"));
    s = "abc";
    replaceAt(s, IndexRange { -3, -1 }, u"x");
    QCOMPARE(s, QString("xabc"));

    s = QString::fromUtf8("a🇫🇷b");
    // Index 1 covers the whole flag. Replacing a single unit would leave half a surrogate pair
    // behind.
    replaceAt(s, 1, u"--");
    QCOMPARE(s, QString("a--b"));
}

void tst_StringPositions::utf16Ranges()
{
    // UTF-16 ranges are not clamped. The text has four units, so {0, 1} splits a pair, {2, 5}
    // overruns and {-1, 2} starts too early, and each gives an empty string.
    QCOMPARE(at(emojiFirst, Utf16Range { 0, 1 }), QString());
    QCOMPARE(at(emojiFirst, Utf16Range { 0, 2 }), QString::fromUtf8("😀"));
    QCOMPARE(at(emojiFirst, Utf16Range { 2, 5 }), QString());
    QCOMPARE(at(emojiFirst, Utf16Range { -1, 2 }), QString());

    QString s = emojiFirst;
    // A range that splits the pair leaves the text untouched on writing as well.
    replaceAt(s, Utf16Range { 0, 1 }, u"x");
    QCOMPARE(s, emojiFirst);
    replaceAt(s, Utf16Range { 0, 2 }, u"x");
    QCOMPARE(s, QString("xab"));
}

void tst_StringPositions::cuts()
{
    QCOMPARE(substringFrom(hello, 2), QString("llo"));
    // Cuts clamp in both directions: a start past the end or a negative count gives nothing, a
    // negative start or too large a count gives the whole text.
    QCOMPARE(substringFrom(hello, 9), QString());
    QCOMPARE(substringFrom(hello, -3), hello);
    QCOMPARE(first(hello, 3), QString("hel"));
    QCOMPARE(first(hello, -1), QString());
    QCOMPARE(first(hello, 10), hello);
    QCOMPARE(substringTo(hello, 2), QString("he"));
    // Three emoji held together by two zero-width joiners make eight units but one character.
    QCOMPARE(first(QString::fromUtf8("👨‍👩‍👧x"), 1), QString::fromUtf8("👨‍👩‍👧"));
}

void tst_StringPositions::clampedAndUnclampedSlices()
{
    // A closed range includes its upper bound, so {1, 3} takes characters 1, 2 and 3.
    QCOMPARE(safe(hello, ClosedIndexRange { 1, 3 }), u"ell");
    QCOMPARE(safe(hello, ClosedIndexRange { 3, 10 }), u"lo");
    QVERIFY(safe(hello, ClosedIndexRange { 5, 6 }).isEmpty());
    QVERIFY(safe(hello, ClosedIndexRange { -3, -1 }).isEmpty());
    QCOMPARE(safe(hello, IndexRange { -2, 2 }), u"he");
    QVERIFY(safe(hello, IndexRange { 5, 9 }).isEmpty());

    const QString mixed = QString::fromUtf8("🇫🇷e\u0301x");
    // Character 1 begins at unit 4, right after the flag, which is why the expected view is sliced
    // there.
    QCOMPARE(unsafe(mixed, IndexRange { 1, 3 }), QStringView(mixed).sliced(4));
    QCOMPARE(unsafe(mixed, ClosedIndexRange { 0, 0 }), QString::fromUtf8("🇫🇷"));
    // The slice points into the source's own buffer and copies nothing, so it is valid only while
    // that string lives unchanged.
    QCOMPARE(unsafe(hello, IndexRange { 1, 3 }).data(), hello.constData() + 1);
}

void tst_StringPositions::locationAndLength_data()
{
    QTest::addColumn<int>("location");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("hasValue");
    QTest::addColumn<QString>("expected");
    QTest::newRow("inside") << 1 << 3 << true << "ell";
    QTest::newRow("cut at end") << 3 << 10 << true << "lo";
    // A location equal to the length still has a value, an empty one; one step further has none.
    QTest::newRow("at end") << 5 << 2 << true << "";
    QTest::newRow("past end") << 6 << 1 << false << "";
    QTest::newRow("both negative") << -1 << -1 << false << "";
    QTest::newRow("negative length") << 2 << -1 << true << "";
    // The negative location moves to 0 without shortening the length, so -2 with length 2 still
    // reads two characters.
    QTest::newRow("negative location") << -2 << 2 << true << "he";
}

void tst_StringPositions::locationAndLength()
{
    QFETCH(int, location);
    QFETCH(int, length);
    QFETCH(bool, hasValue);
    QFETCH(QString, expected);
    // Both overloads must agree on the same row. They must also return the same type, or this
    // braced list would not compile.
    for (const auto &cut :
        { getSubstring(hello, location, length), getSubstring(hello, Utf16Range { location, length }) }) {
        QCOMPARE(cut.has_value(), hasValue);
        if (cut)
            QCOMPARE(*cut, expected);
    }
}

void tst_StringPositions::lookups()
{
    const QString text = QString::fromUtf8("é😀x");
    // The result counts UTF-16 units: é is one and the emoji two, so x sits at 3, not at character
    // index 2.
    QCOMPARE(indexInt(text, Character('x')), std::optional<qsizetype>(3));
    QCOMPARE(indexInt(text, Character('y')), std::nullopt);
    QCOMPARE(indexInt(hello, u"ll"), std::optional<qsizetype>(2));
    QCOMPARE(indexInt(hello, u"lx"), std::nullopt);
    // An empty needle counts as not found rather than as a match at 0.
    QCOMPARE(indexInt(hello, u""), std::nullopt);
    // A decomposed é is found by its precomposed form, a base letter is not.
    const QString decomposed = QString::fromUtf8("cafe\u0301!");
    QCOMPARE(indexInt(decomposed, Character(QString::fromUtf8("é"))), std::optional<qsizetype>(3));
    QCOMPARE(indexInt(decomposed, u"e"), std::nullopt);
    QCOMPARE(index(hello, u"l"), std::optional<qsizetype>(2));
    // The end offset is exclusive: "ll" covers 2 and 3, so 4 is returned.
    QCOMPARE(endIndex(hello, u"ll"), std::optional<qsizetype>(4));
}

void tst_StringPositions::searchOptions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("of");
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("start"); // -1: not found
    QTest::addColumn<int>("end");
    using O = StringCompareOption;
    QTest::newRow("case") << "Hello"
                          << "hEL" << int(O::caseInsensitive) << 0 << 3;
    QTest::newRow("case sensitive") << "Hello"
                                    << "hel" << 0 << -1 << -1;
    // Backwards finds the last match but still reports its range counted from the start of the
    // text.
    QTest::newRow("backwards") << "abab"
                               << "ab" << int(O::backwards) << 2 << 4;
    QTest::newRow("anchored miss") << "xab"
                                   << "ab" << int(O::anchored) << -1 << -1;
    // Anchored ties the match to the start, and together with backwards to the end, so "ab" now
    // fits at 1 to 3.
    QTest::newRow("anchored backwards") << "xab"
                                        << "ab" << int(O::anchored | O::backwards) << 1 << 3;
    // Literal search compares the stored units, so it can match a base letter whose accent
    // follows. The next row shows the price: the two forms of é no longer match.
    QTest::newRow("literal inside character")
        << QString::fromUtf8("cafe\u0301") << "e" << int(O::literal) << 3 << 4;
    QTest::newRow("literal keeps forms apart")
        << QString::fromUtf8("cafe\u0301") << QString::fromUtf8("é") << int(O::literal) << -1 << -1;
    QTest::newRow("diacritics") << QString::fromUtf8("Crème brûlée") << "brulee"
                                << int(O::diacriticInsensitive) << 6 << 12;
    QTest::newRow("width") << QString::fromUtf8("ｔｉｍｅｒ") << "timer" << int(O::widthInsensitive) << 0
                           << 5;
    QTest::newRow("expression") << "a1b22"
                                << "[0-9]{2}" << int(O::regularExpression) << 3 << 5;
    QTest::newRow("expression anchored") << "a1b22"
                                         << "[0-9]" << int(O::regularExpression | O::anchored) << -1 << -1;
    // The needle's code points do occur in sequence, as the second half of one flag and the first
    // half of the next, but a match must start and end on character boundaries.
    QTest::newRow("flag halves") << QString::fromUtf8("🇫🇷🇩🇪") << QString::fromUtf8("🇷🇩") << 0 << -1 << -1;
    QTest::newRow("ZWJ member") << QString::fromUtf8("👨‍👩‍👧") << QString::fromUtf8("👩") << 0
                                << -1 << -1;
}

void tst_StringPositions::searchOptions()
{
    QFETCH(QString, text);
    QFETCH(QString, of);
    QFETCH(int, options);
    QFETCH(int, start);
    QFETCH(int, end);
    // The table carries the flags as int, so they are turned back into the option type here.
    const auto found = rangeOf(text, of, StringCompareOptions(options));
    if (start < 0) {
        QCOMPARE(found, std::nullopt);
    } else {
        QCOMPARE(found, std::optional(IndexRange { start, end }));
    }
}

void tst_StringPositions::allOccurrences()
{
    // The search resumes at the end of a match, so the overlapping hit at 1 to 3 is not reported.
    QCOMPARE(ranges(u"aaaa", u"aa"), (std::vector<IndexRange> { { 0, 2 }, { 2, 4 } }));
    QCOMPARE(indices(hello, u"l"), (std::vector<qsizetype> { 2, 3 }));
    QVERIFY(ranges(u"", u"a").empty());
    QVERIFY(indices(u"", u"a").empty());
    // Empty matches move on by one whole character.
    QCOMPARE(ranges(QString::fromUtf8("a😀"), u"x*", StringCompareOption::regularExpression),
        (std::vector<IndexRange> { { 0, 0 }, { 1, 1 } }));
    QCOMPARE(indices(QString::fromUtf8("é-e\u0301"), QString::fromUtf8("e\u0301")),
        (std::vector<qsizetype> { 0, 2 }));
}

QTEST_GUILESS_MAIN(tst_StringPositions)
#include "tst_StringPositions.moc"
