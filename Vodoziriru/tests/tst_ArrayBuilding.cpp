/*
 * Checks the array helpers against small inputs whose results can be worked out by hand, including
 * empty arrays, zero sizes and clashing keys. The synchronous helpers are compared directly with
 * an expected container, and chunking is driven by a table of rows. The two asynchronous walks
 * report through callbacks, so those tests wait on a semaphore and guard what they record with a
 * mutex.
 */
#include "Vodoziriru/Extensions/Array+Building.h"
#include "Vodoziriru/Extensions/Sequence+AsyncIteration.h"

#include <QMutex>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <numeric>

using namespace Vodoziriru;

using Ints = std::vector<int>;
using Letters = std::vector<QString>;

namespace {
struct Record
{
    int number;
    QString name;
    // Lets QCOMPARE compare whole vectors of records.
    bool operator==(const Record &) const = default;
};
struct Node
{
    QString name;
    // Node is still incomplete here, which std::vector permits, so a tree can own its children by
    // value.
    std::vector<Node> children;
};
} // namespace

class tst_ArrayBuilding : public QObject
{
    Q_OBJECT
private slots:
    void dictionaries();
    void pairwiseMapping();
    void sumsAndJoins();
    void chunks_data();
    void chunks();
    void slicesKeepIndices();
    void duplicates();
    void treeFlattening();
    void copies();
    void inPlaceRemovals();
    void asyncWalkInOrder();
    void asyncWalkStopsAtFirstError();
};

void tst_ArrayBuilding::dictionaries()
{
    const std::vector<Record> records { { 1, "x" }, { 2, "y" }, { 1, "z" } };
    const auto byNumber = toDictionary(records, &Record::number, [](const Record &r) { return r.name; });
    QCOMPARE(byNumber.size(), size_t(2));
    QCOMPARE(byNumber.at(1), QString("z")); // the last one wins

    // Here the elements themselves are the keys and the function gives the values, so "bb" maps to
    // 2.
    const auto lengths = toDictionary(Letters { "a", "bb" }, [](const QString &s) { return s.size(); });
    QCOMPARE(lengths.at("bb"), 2);

    // Grouping keeps the source order and repeats within a group: 3, 1, 1 and 5 leave remainder 1,
    // and 4 leaves 0.
    const auto parity = toDictionaryGroupedBy(Ints { 3, 1, 4, 1, 5 }, [](int v) { return v % 2; });
    QCOMPARE(parity.at(1), (Ints { 3, 1, 1, 5 }));
    QCOMPARE(parity.at(0), (Ints { 4 }));
}

void tst_ArrayBuilding::pairwiseMapping()
{
    using Pair = std::pair<std::optional<QString>, std::optional<QString>>;
    const auto pair = [](std::optional<QString> a, std::optional<QString> b) { return Pair(a, b); };
    // The result is as long as the longer input; the side that runs out, here the second after
    // "x", is filled up with nullopt.
    QCOMPARE(mapTo(Letters { "a", "b", "c" }, Letters { "x" }, pair),
        (std::vector<Pair> { { "a", "x" }, { "b", std::nullopt }, { "c", std::nullopt } }));
    QCOMPARE(mapTo(Letters {}, Letters { "x" }, pair), (std::vector<Pair> { { std::nullopt, "x" } }));
    QVERIFY(mapTo(Letters {}, Letters {}, pair).empty());
}

void tst_ArrayBuilding::sumsAndJoins()
{
    // The function returns double for an int, so the sum must not be truncated on the way: 2.5 +
    // 5.0 = 7.5.
    const auto twice = [](int v) { return 2.5 * v; };
    QCOMPARE(sum(Ints {}, twice), 0.0);
    QCOMPARE(sum(Ints { 1, 2 }, twice), 7.5);
    QCOMPARE(join(Letters {}, [](const QString &s) { return s; }), QString());
    QCOMPARE(join(Ints { 1, 22 }, [](int v) { return QString::number(v); }), QString("122"));
}

void tst_ArrayBuilding::chunks_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("by");
    QTest::addColumn<QList<int>>("chunkSizes");
    QTest::newRow("10 by 4") << 10 << 4 << QList<int> { 4, 4, 2 };
    QTest::newRow("8 by 4") << 8 << 4 << QList<int> { 4, 4 };
    QTest::newRow("3 by 4") << 3 << 4 << QList<int> { 3 };
    // A size of zero gives one empty chunk per element. The elements themselves are lost, which is
    // why chunks() compares the flattened values only for positive sizes.
    QTest::newRow("3 by 0") << 3 << 0 << QList<int> { 0, 0, 0 };
    QTest::newRow("empty") << 0 << 4 << QList<int> {};
}

void tst_ArrayBuilding::chunks()
{
    QFETCH(int, count);
    QFETCH(int, by);
    QFETCH(QList<int>, chunkSizes);
    Ints values(static_cast<size_t>(count));
    // The values 0, 1, 2 and so on are all different, so a lost, repeated or misplaced element
    // shows up once the chunks are put together again.
    std::iota(values.begin(), values.end(), 0);
    const auto chunks = chunked(values, by);
    QList<int> sizes;
    Ints flattened;
    for (const Ints &chunk : chunks) {
        sizes << int(chunk.size());
        flattened.insert(flattened.end(), chunk.begin(), chunk.end());
    }
    QCOMPARE(sizes, chunkSizes);
    if (by > 0)
        QCOMPARE(flattened, values);
}

void tst_ArrayBuilding::slicesKeepIndices()
{
    Ints ten(10);
    // The second argument is a wanted number of chunks, from which the size follows by integer
    // division. 10 / 3 = 3 leaves a fourth chunk for the last element, and 3 / 4 = 0 leads to the
    // zero-size case.
    QCOMPARE(chunkedInto(ten, 3).size(), size_t(4)); // size 3: 3, 3, 3, 1
    QCOMPARE(chunkedInto(Ints(3), 4).size(), size_t(3)); // size 0: three empty chunks
    QVERIFY(chunkedInto(ten, 0).empty());

    const Letters five { "a", "b", "c", "d", "e" };
    // A slice is indexed by positions in the source, not from zero. With size 2 the second slice
    // covers positions 2 and 3, so its element 3 is "d", and the last one starts at 4 with "e"
    // alone.
    const auto slices = splitBy(five, 2);
    QCOMPARE(slices.size(), size_t(3));
    QCOMPARE(slices[1].startIndex(), 2);
    QCOMPARE(slices[1][3], QString("d"));
    QCOMPARE(asArray(slices[2]), Letters { "e" });
    QCOMPARE(slices[2].startIndex(), 4);
    QVERIFY(splitBy(five, -1).empty());
    const Letters none;
    QVERIFY(splitBy(none, 0).empty());
}

void tst_ArrayBuilding::duplicates()
{
    const Letters letters { "b", "a", "b", "c", "a" };
    QCOMPARE(distinct(letters), (Letters { "b", "a", "c" }));
    QCOMPARE(distinctAlter(letters), (Letters { "b", "a", "c" }));

    // With a key, the last record for each number is kept, so "z" replaces "x" under 1. The sort
    // makes the check independent of the order in which the records come back.
    auto kept = distinct(std::vector<Record> { { 1, "x" }, { 2, "y" }, { 1, "z" } }, &Record::number);
    std::ranges::sort(kept, {}, &Record::number);
    QCOMPARE(kept, (std::vector<Record> { { 1, "z" }, { 2, "y" } }));

    QList<QString> list { "b", "a", "b" };
    removeDuplicates(list);
    QCOMPARE(list, (QList<QString> { "b", "a" }));
}

void tst_ArrayBuilding::treeFlattening()
{
    const std::vector<Node> roots { { "A", { { "A1", { { "A11", {} } } }, { "A2", {} } } },
        { "B", { { "B1", {} } } } };
    const auto all = recursiveFlatMap(roots, &Node::children);
    QStringList names;
    for (const Node &n : all)
        names << n.name;
    // The order is neither depth-first nor level by level: all siblings come first, then the
    // subtree of each by the same rule. After A and B come A1, A2 and A11 from A, and only then B1
    // from B.
    QCOMPARE(names, (QStringList { "A", "B", "A1", "A2", "A11", "B1" }));
}

void tst_ArrayBuilding::copies()
{
    const Letters aba { "a", "b", "a" };
    QCOMPARE(replacingAllValues(aba, QString("a"), QString("z")), (Letters { "z", "b", "z" }));
    QCOMPARE(replacingAllValues(aba, QString("q"), QString("z")), aba);
    // An index equal to the size is allowed and appends.
    QCOMPARE(inserting(aba, QString("x"), 3), (Letters { "a", "b", "a", "x" }));
    QCOMPARE(inserting(aba, QString("x"), 0), (Letters { "x", "a", "b", "a" }));
    QCOMPARE(insertingContentsOf(aba, Letters {}, 1), aba);
    QCOMPARE(insertingContentsOf(aba, Letters { "p", "q" }, 1), (Letters { "a", "p", "q", "b", "a" }));
    QCOMPARE(appendingContentsOf(aba, Letters { "c" }), (Letters { "a", "b", "a", "c" }));
    QCOMPARE(aba + QString("c"), (Letters { "a", "b", "a", "c" }));

    Letters grown { "a" };
    const Letters returned = (grown += QString("b"));
    QCOMPARE(returned, (Letters { "a", "b" }));
    QCOMPARE(grown, returned);
}

void tst_ArrayBuilding::inPlaceRemovals()
{
    Ints values { 1, 2, 3, 2 };
    // Only the first match goes, so the later 2 stays. remove() does the same for a value and
    // tells whether it found one; a miss leaves the array as it was.
    removeFirst(values, [](int v) { return v == 2; });
    QCOMPARE(values, (Ints { 1, 3, 2 }));
    QVERIFY(!remove(values, 9));
    QCOMPARE(values, (Ints { 1, 3, 2 }));
    QVERIFY(remove(values, 3));
    QCOMPARE(values, (Ints { 1, 2 }));
}

void tst_ArrayBuilding::asyncWalkInOrder()
{
    // The callbacks capture these locals by reference, so the results are read only after the
    // completion has released the semaphore.
    QMutex mutex;
    Ints seen;
    bool overlapped = false;
    int running = 0;
    QSemaphore finished;
    const Qt::HANDLE caller = QThread::currentThreadId();
    bool ranOnCaller = false;
    forEachAsync(
        Ints { 1, 2, 3, 4 },
        [&](int v, std::function<void()> done) {
            {
                QMutexLocker lock(&mutex);
                overlapped |= ++running > 1;
                ranOnCaller |= QThread::currentThreadId() == caller;
                seen.push_back(v);
                --running;
            }
            // Called with the mutex released: done() may start the next element on this very
            // thread, and a QMutex is not recursive.
            done();
        },
        [&] { finished.release(); });
    QVERIFY(finished.tryAcquire(1, 10000));
    QMutexLocker lock(&mutex);
    QCOMPARE(seen, (Ints { 1, 2, 3, 4 }));
    QVERIFY(!overlapped);
    QVERIFY(!ranOnCaller);
}

void tst_ArrayBuilding::asyncWalkStopsAtFirstError()
{
    QMutex mutex;
    Ints seen;
    std::optional<Result<void>> outcome;
    QSemaphore finished;
    forEachAsync1(
        Ints { 1, 2, 3 },
        [&](int v, std::function<void(Result<void>)> done) {
            {
                QMutexLocker lock(&mutex);
                seen.push_back(v);
            }
            // The second element fails, so the walk has to end without visiting 3 and hand this
            // error to the completion.
            done(v == 2 ? Result<void>(std::unexpected(Error::make(0, "second"))) : Result<void>());
        },
        [&](Result<void> r) {
            {
                QMutexLocker lock(&mutex);
                outcome = r;
            }
            finished.release();
        });
    QVERIFY(finished.tryAcquire(1, 10000));
    QMutexLocker lock(&mutex);
    QCOMPARE(seen, (Ints { 1, 2 }));
    // The first half shows that the completion ran at all, the second that it was given an error.
    QVERIFY(outcome && !*outcome);
    QCOMPARE(outcome->error().localizedDescription(), QString("second"));
}

QTEST_GUILESS_MAIN(tst_ArrayBuilding)
#include "tst_ArrayBuilding.moc"
