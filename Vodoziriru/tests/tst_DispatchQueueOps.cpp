/*
 * Checks the helpers around dispatch queues and time intervals. The queue tests hand work to other
 * threads, so their results are kept in atomics and awaited with QTRY macros, except where sync
 * has already waited. The interval tests are plain calculations on seconds: splitting them into
 * fields, joining fields, clock text and rounding.
 */
#include "FlowTestHelpers.h"
#include "Vodoziriru/Timers/DispatchQueue+.h"
#include "Vodoziriru/Timers/TimeInterval+.h"

#include <QTest>

using namespace Vodoziriru;
using Platform::DispatchQueue;

class tst_DispatchQueueOps : public QObject
{
    Q_OBJECT
private slots:
    void queueChecks();
    void asyncAfterZeroRuns();
    void debounceCoalescesCalls();
    void fields();
    void clockText_data();
    void clockText();
    void rounding();
};

void tst_DispatchQueueOps::queueChecks()
{
    QVERIFY(isMainQueue());
    // Starts at -1 so that "has not run yet" differs from the awaited 0, which means false.
    std::atomic<int> onGlobalMain = -1;
    DispatchQueue::global()->async([&] { onGlobalMain = isMainQueue(); });
    QTRY_COMPARE(onGlobalMain.load(), 0);
    const auto q = DispatchQueue::makeSerial("tst.ops");
    bool inside = false;
    // sync returns after the closure has run, so a plain bool is enough.
    QVERIFY(q->sync([&] { inside = isCurrent(q); }));
    QVERIFY(inside);
    QVERIFY(!isCurrent(q));
}

void tst_DispatchQueueOps::asyncAfterZeroRuns()
{
    std::atomic<bool> ran = false;
    asyncAfter(
        DispatchQueue::main(), 0, Platform::QoS::normal, DispatchWorkItemFlags::none, [&] { ran = true; });
    QTRY_VERIFY(ran.load());
}

void tst_DispatchQueueOps::debounceCoalescesCalls()
{
    const auto q = DispatchQueue::makeSerial("tst.ops.debounce");
    std::atomic<int> runs = 0;
    const auto call = debounce(q, 0.05, [&] { ++runs; });
    // Five calls from one piece of work, all asking for the same check.
    q->async([call] {
        // q is serial, so a check queued on it can't run before this loop ends, and the five calls
        // give one run.
        for (int i = 0; i < 5; ++i)
            call();
    });
    QTRY_COMPARE(runs.load(), 1);
    q->async([call] { call(); });
    QTRY_COMPARE(runs.load(), 2);
    // The debounced closure refers to runs, so q is emptied before that variable goes away.
    drain(q);
}

void tst_DispatchQueueOps::fields()
{
    // 125.9 seconds are 2 minutes and 5 whole seconds; fractions are cut off, not rounded.
    QCOMPARE(secVal(125.9), 5);
    QCOMPARE(minsVal(125.9), 2);
    QCOMPARE(msVal(1.25), 250.0);
    QCOMPARE(daysTotal(86399), 0);
    QCOMPARE(hoursTotal(7300), 2);
    QCOMPARE(minsTotalAbs(-125), 2);
    QCOMPARE(secTotalAbs(-125.5), 125);
    // secVal keeps the sign, unlike the Abs variants above.
    QCOMPARE(secVal(-65), -5);
    // 86400 + 7200 + 180 + 4 = 93784.
    QCOMPARE(timeInterval(1, 2, 3, 4), 93784.0);
    // A sum too large for 64 bits stops at the largest value instead of wrapping round.
    QCOMPARE(timeInterval(std::numeric_limits<std::int64_t>::max(), 1, 0, 0),
        double(std::numeric_limits<std::int64_t>::max()));
}

void tst_DispatchQueueOps::clockText_data()
{
    QTest::addColumn<double>("interval");
    QTest::addColumn<QString>("text");
    // The first field is padded with a space to two characters, and hours appear from 3600 seconds
    // on.
    QTest::newRow("0") << 0.0 << " 0:00";
    QTest::newRow("65") << 65.0 << " 1:05";
    QTest::newRow("599") << 599.0 << " 9:59";
    QTest::newRow("600") << 600.0 << "10:00";
    QTest::newRow("754") << 754.0 << "12:34";
    QTest::newRow("3599") << 3599.0 << "59:59";
    QTest::newRow("3600") << 3600.0 << " 1:00:00";
    QTest::newRow("3725") << 3725.0 << " 1:02:05";
    QTest::newRow("36000") << 36000.0 << "10:00:00";
    // Each field carries its own sign: -1 minute and -5 seconds.
    QTest::newRow("-65") << -65.0 << "-1:-05";
}

void tst_DispatchQueueOps::clockText()
{
    QFETCH(double, interval);
    QFETCH(QString, text);
    QCOMPARE(asStr(interval), text);
}

void tst_DispatchQueueOps::rounding()
{
    // The double nearest to 1.005 lies slightly below it, so it rounds down to 1.0. Exact halves,
    // as below, go away from zero.
    QCOMPARE(rounded(1.005, 2), 1.0);
    QCOMPARE(rounded(2.5, 0), 3.0);
    QCOMPARE(rounded(-2.5, 0), -3.0);
}

QTEST_GUILESS_MAIN(tst_DispatchQueueOps)
#include "tst_DispatchQueueOps.moc"
