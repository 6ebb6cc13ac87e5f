/*
 * Exercises the collection helpers on vectors, a QList and slices: reads by index, searches,
 * random picks, cutting slices and finding circular neighbours. The slots share only constant
 * data, so none depends on another having run. A recurring rule is that a slice keeps the indices
 * of the collection it was cut from, so the same index can mean different elements in a slice and
 * in its copy.
 */
#include "Vodoziriru/Extensions/Collection+Access.h"

#include <QList>
#include <QTest>

#include <algorithm>
#include <set>

using namespace Vodoziriru;

using Letters = std::vector<QString>;

class tst_CollectionAccess : public QObject
{
    Q_OBJECT
private slots:
    void indexedReads();
    void rangeReadsKeepSliceIndices();
    void wrappingRead_data();
    void wrappingRead();
    void membership();
    void searchesAndFailingPredicates();
    void randomPicks();
    void prefixSuffixAndRangeViews();
    void circularNeighbours();
    void conversions();
};

static const Letters abc { "a", "b", "c" };

void tst_CollectionAccess::indexedReads()
{
    QCOMPARE(safe(abc, 1), std::optional<QString>("b"));
    QCOMPARE(safe(abc, 3), std::nullopt);
    QCOMPARE(safe(abc, -1), std::nullopt);
    QCOMPARE(safe(Letters {}, 0), std::nullopt);

    // An index list keeps its order and its repeats, and drops what is out of range: 2, 0, 2, 7
    // gives c, a, c.
    QCOMPARE(safeIdxs(abc, std::vector<int> { 2, 0, 2, 7 }), (Letters { "c", "a", "c" }));
    QCOMPARE(safeIdxs(abc, ClosedIndexRange { 1, 5 }), (Letters { "b", "c" }));
    // IndexRange leaves out its upper bound, so 1 to 2 reads index 1 alone, while ClosedIndexRange
    // includes it.
    QCOMPARE(safeIdxs(abc, IndexRange { 1, 2 }), (Letters { "b" }));
    QCOMPARE(safeIdxs(abc, ClosedIndexRange { -2, 0 }), (Letters { "a" }));

    const QList<int> qlist { 4, 5 };
    QCOMPARE(safe(qlist, 1), std::optional(5));
}

void tst_CollectionAccess::rangeReadsKeepSliceIndices()
{
    const std::vector<int> numbers { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 };
    const ArraySlice<int> tail = last(numbers, 4); // indices 10 ... 13
    QCOMPARE(tail.startIndex(), 10);
    // Positions 0 to 2 exist in numbers but lie before the slice's first index 10, so nothing is
    // read.
    QVERIFY(safeIdxs(tail, ClosedIndexRange { 0, 2 }).empty());
    QCOMPARE(safeIdxs(tail, ClosedIndexRange { 10, 12 }), (std::vector<int> { 10, 11, 12 }));
    QCOMPARE(safe(tail, 13), std::optional(13));
    QCOMPARE(safe(tail, 3), std::nullopt);

    // The slice covers 5 to 9, yet the result for 7 is 2: firstIndexInt counts from the start of
    // the slice. Adding startIndex() turns the result into a slice index.
    const ArraySlice<int> middle = take(numbers, ClosedIndexRange { 5, 9 });
    QCOMPARE(firstIndexInt(middle, [](int v) { return v == 7; }), std::optional<qsizetype>(2));
}

void tst_CollectionAccess::wrappingRead_data()
{
    QTest::addColumn<int>("i");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0") << 0 << "a";
    QTest::newRow("count") << 3 << "a";
    QTest::newRow("count + 1") << 4 << "b";
    QTest::newRow("2 count + 1") << 7 << "b";
    // In C++ -4 % 3 is -1, so a bare remainder is no valid index for negative input; shifted by
    // the count it becomes 2, which is c. For -3 the remainder is already 0, and adding 3 without
    // reducing again would run past the end.
    QTest::newRow("-1") << -1 << "c";
    QTest::newRow("-count") << -3 << "a";
    QTest::newRow("-4") << -4 << "c";
    QTest::newRow("-7") << -7 << "c";
}

void tst_CollectionAccess::wrappingRead()
{
    QFETCH(int, i);
    QFETCH(QString, expected);
    QCOMPARE(infinityIdx(abc, i), expected);
}

void tst_CollectionAccess::membership()
{
    QVERIFY(containsOneOf(abc, Letters { "x", "c" }));
    QVERIFY(!containsOneOf(abc, Letters { "x", "y" }));
    QVERIFY(containsAllOf(abc, Letters { "c", "a" }));
    QVERIFY(!containsAllOf(abc, Letters { "a", "x" }));
    // An empty candidate list has nothing to find and nothing missing, so one-of is false and
    // all-of is true, even for an empty receiver.
    for (const Letters &receiver : { abc, Letters {} }) {
        QVERIFY(!containsOneOf(receiver, Letters {}));
        QVERIFY(containsAllOf(receiver, Letters {}));
    }
}

void tst_CollectionAccess::searchesAndFailingPredicates()
{
    using Answer = std::expected<bool, QString>;
    QCOMPARE(firstIndexInt(abc, [](const QString &s) { return s == "c"; }), std::optional<qsizetype>(2));
    QCOMPARE(firstIndexInt(abc, [](const QString &) { return false; }), std::nullopt);

    // A failure ends the search although a later element would match.
    const auto failsOnA = [](const QString &s) -> Answer {
        if (s == "a")
            return std::unexpected(QString("bad"));
        return s == "b";
    };
    // A predicate error and a missing match both come back as nullopt, so the caller cannot tell
    // them apart; atLeastOneSatisfy hands the error on instead.
    QCOMPARE(firstIndexInt(abc, failsOnA), std::nullopt);

    int calls = 0;
    QCOMPARE(atLeastOneSatisfy(Letters {}, [&](const QString &) { return ++calls > 0; }), false);
    QCOMPARE(calls, 0);
    QCOMPARE(atLeastOneSatisfy(abc,
                 [&](const QString &s) {
                     ++calls;
                     return s == "b";
                 }),
        true);
    QCOMPARE(calls, 2); // stops at the first match

    std::vector<QString> visited;
    const auto failsOnB = [&](const QString &s) -> Answer {
        visited.push_back(s);
        if (s == "b")
            return std::unexpected(QString("broken"));
        return false;
    };
    const Answer failed = atLeastOneSatisfy(abc, failsOnB);
    QCOMPARE(failed.error(), QString("broken"));
    QCOMPARE(visited, (Letters { "a", "b" }));
    QCOMPARE(atLeastOneSatisfy(abc, [](const QString &) -> Answer { return false; }), Answer(false));
}

void tst_CollectionAccess::randomPicks()
{
    QVERIFY(randomElements(abc, 0).empty());
    QVERIFY(randomElements(Letters {}, 0).empty());
    QCOMPARE(randomElements(Letters { "only" }, 3), (Letters { "only" }));

    // The pick is random, so only its properties are checked: one to three elements, taken from
    // abc and, by the size of the set, without repeats.
    const Letters picked = randomElements(abc, 50);
    QVERIFY(!picked.empty() && picked.size() <= 3);
    QVERIFY(containsAllOf(abc, picked));
    QCOMPARE(std::set<QString>(picked.begin(), picked.end()).size(), picked.size());
}

void tst_CollectionAccess::prefixSuffixAndRangeViews()
{
    QVERIFY(first(abc, 0).isEmpty());
    QCOMPARE(asArray(first(abc, 10)), abc);
    const auto bc = last(abc, 2);
    QCOMPARE(asArray(bc), (Letters { "b", "c" }));
    QCOMPARE(bc.startIndex(), 1);
    QCOMPARE(bc[2], QString("c"));

    struct Case
    {
        ClosedIndexRange range;
        Letters expected;
    };
    // Ranges are cut to the valid indices 0 to 2: -5 to 1 becomes 0 to 1. Negative bounds do not
    // count from the end, so -3 to -1 gives nothing.
    const Case cases[] = {
        { { -5, 1 }, { "a", "b" } },
        { { 2, 9 }, { "c" } },
        { { 3, 4 }, {} },
        { { -3, -1 }, {} },
    };
    for (const Case &c : cases)
        QCOMPARE(asArray(take(abc, c.range)), c.expected);
    const Letters none;
    QVERIFY(take(none, ClosedIndexRange { 0, 3 }).isEmpty());
}

void tst_CollectionAccess::circularNeighbours()
{
    QCOMPARE(circleIterationNext(abc, QString("c")), std::optional<QString>("a"));
    QCOMPARE(circleIterationPrev(abc, QString("a")), std::optional<QString>("c"));
    QCOMPARE(circleIterationNext(abc, QString("x")), std::nullopt);
    QCOMPARE(circleIterationPrev(Letters {}, QString("a")), std::nullopt);

    // Only the first equal element counts.
    const Letters repeated { "a", "b", "a", "c" };
    // The a at index 0 decides: next is b, and the previous one wraps to c at index 3. The a at
    // index 2 would give c and b.
    QCOMPARE(circleIterationNext(repeated, QString("a")), std::optional<QString>("b"));
    QCOMPARE(circleIterationPrev(repeated, QString("a")), std::optional<QString>("c"));

    const Letters one { "x" };
    QCOMPARE(circleIterationNext(one, QString("x")), std::optional<QString>("x"));
    QCOMPARE(circleIterationPrev(one, QString("x")), std::optional<QString>("x"));
}

void tst_CollectionAccess::conversions()
{
    const std::vector<int> numbers { 0, 1, 2, 3, 4, 5, 6 };
    const ArraySlice<int> middle = take(numbers, ClosedIndexRange { 4, 6 });
    QCOMPARE(middle.startIndex(), 4);
    // Copying starts the indices at 0 again: the 4 at index 4 of the slice is at index 0 of the
    // copy.
    const std::vector<int> copy = asArray(middle);
    QCOMPARE(copy, (std::vector<int> { 4, 5, 6 }));
    QCOMPARE(safe(copy, 0), std::optional(4));

    // A Character can hold several code points: the flag has two, the accented e is a letter and a
    // combining mark. The join must keep them unchanged, as QString equality does not match the
    // composed form.
    const std::vector<Character> flagAndAccent { Character(QString::fromUtf8("🇫🇷")),
        Character(QString::fromUtf8("e\u0301")), 'x' };
    QCOMPARE(asString(flagAndAccent), QString::fromUtf8("🇫🇷e\u0301x"));
}

QTEST_GUILESS_MAIN(tst_CollectionAccess)
#include "tst_CollectionAccess.moc"
