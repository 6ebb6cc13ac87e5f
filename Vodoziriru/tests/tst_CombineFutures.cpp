/*
 * Checks how a pool joins several futures into one that yields a tuple. Promises completed by hand
 * fix the order in which the parts finish, which shows that the earliest failure is the one
 * reported. A second test joins parts given as closures, which nothing else in the test starts.
 */
#include "FlowTestHelpers.h"
#include "Vodoziriru/Flow/Pool.h"

#include <QTest>

using namespace Vodoziriru;
using namespace Vodoziriru::Flow;
using Platform::DispatchQueue;

class tst_CombineFutures : public QObject
{
    Q_OBJECT
private slots:
    void outcome_data();
    void outcome();
    void threePartsStartLazyParts();
};

void tst_CombineFutures::outcome_data()
{
    // A part's outcome: a failure message, or empty for a success.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("secondCompletesFirst");
    QTest::addColumn<QString>("failure"); // empty: success with both values

    QTest::newRow("both succeed, second first") << ""
                                                << "" << true << "";
    QTest::newRow("both succeed, first first") << ""
                                               << "" << false << "";
    QTest::newRow("second fails first, first fails later") << "e1"
                                                           << "e2" << true << "e2";
    QTest::newRow("first fails first, second fails later") << "e1"
                                                           << "e2" << false << "e1";
    // The success arrives first here and must not settle the result; the later failure still
    // decides it.
    QTest::newRow("first succeeds, second fails") << ""
                                                  << "e2" << false << "e2";
    QTest::newRow("second succeeds, first fails") << "e1"
                                                  << "" << true << "e1";
}

void tst_CombineFutures::outcome()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, secondCompletesFirst);
    QFETCH(QString, failure);

    // The parts are joined while both are still pending, so the completions below reach a combined
    // future that already exists.
    auto pool = Pool::create(DispatchQueue::global());
    auto a = Future<int>::promise();
    auto b = Future<QString>::promise();
    const auto both = pool->combine(a, b);
    // An empty message means success with a fixed value, 7 here and "seven" for b. Otherwise the
    // message becomes the error, whose description is compared at the end.
    const auto completeA = [&] { a->complete(first.isEmpty() ? Result<int>(7) : Result<int>(wtf(first))); };
    const auto completeB
        = [&] { b->complete(second.isEmpty() ? Result<QString>("seven") : Result<QString>(wtf(second))); };
    // The order of these calls is what the rows vary. With "e1", "e2" and true, b fails first and
    // "e2" is expected; with false it is "e1".
    if (secondCompletesFirst) {
        completeB();
        completeA();
    } else {
        completeA();
        completeB();
    }
    const auto r = both->wait();
    if (failure.isEmpty())
        QCOMPARE(r, (Result<std::tuple<int, QString>>(std::tuple<int, QString> { 7, "seven" })));
    else
        QCOMPARE(r.error().localizedDescription(), failure);
}

void tst_CombineFutures::threePartsStartLazyParts()
{
    auto pool = Pool::create(DispatchQueue::global());
    const auto queue = DispatchQueue::makeSerial("tst.combine.final");
    // Nothing here waits on the parts one by one, so waiting on the combined future has to be
    // enough to get them run.
    auto a = pool->future(nullptr, [] { return Result<int>(1); });
    auto b = pool->future(nullptr, [] { return Result<QString>("two"); });
    auto c = pool->future(nullptr, [] { return Result<double>(3.5); });
    const auto all = pool->combine(a, b, c, queue);
    // The queue given after the parts becomes the combined future's own queue.
    QCOMPARE(all->queue(), queue);
    QCOMPARE(all->wait(),
        (Result<std::tuple<int, QString, double>>(std::tuple<int, QString, double> { 1, "two", 3.5 })));
}

QTEST_GUILESS_MAIN(tst_CombineFutures)
#include "tst_CombineFutures.moc"
