/*
 * Checks the blocking bridge that runs an operation on another thread and returns its outcome as a
 * Result. Plain values, errors and operations without a value are covered first. The remaining
 * tests cover two ways such a wait could deadlock: an operation that needs the main thread while
 * it is blocked in the call, and two calls that depend on each other.
 */
#include "FlowTestHelpers.h"
#include "Vodoziriru/Timers/RunBlocking.h"

#include <QTest>

#include <thread>

using namespace Vodoziriru;
using Platform::DispatchQueue;
using Platform::DispatchSemaphore;

class tst_RunBlocking : public QObject
{
    Q_OBJECT
private slots:
    void valuesAndErrorsComeBack();
    void mainThreadCallerServesMainQueue();
    void concurrentCallsDoNotWaitForEachOther();
};

void tst_RunBlocking::valuesAndErrorsComeBack()
{
    const auto caller = std::this_thread::get_id();
    std::thread::id ranOn;
    QCOMPARE(getSyncResultFrom([&] {
        ranOn = std::this_thread::get_id();
        return 42;
    }),
        Result<int>(42));
    // The id is written before the call returns, so it can be read here without further
    // synchronisation.
    QVERIFY(ranOn != caller);
    QCOMPARE(getSyncResultFromR([] { return QString("done"); }), Result<QString>("done"));

    // An operation that already returns a Result is not wrapped again: the outcome is Result<int>,
    // not a Result holding a Result.
    const auto failed = getSyncResultFrom([]() -> Result<int> { return wtf("refused", 3); });
    QVERIFY(!failed);
    QCOMPARE(failed.error(), Error::make(3, "refused"));

    // Operations without a value come back as std::monostate.
    std::atomic<bool> ran = false;
    QCOMPARE(getSyncResultFrom([&] { ran = true; }), Result<std::monostate>());
    QVERIFY(ran);
    const auto refused = getSyncResultFrom([]() -> Result<void> { return wtf("no room"); });
    QCOMPARE(refused.error(), Error::make(0, "no room"));
}

void tst_RunBlocking::mainThreadCallerServesMainQueue()
{
    QVERIFY(DispatchQueue::isMainThread());
    const auto r = getSyncResultFrom([] {
        bool onMain = false;
        // The worker needs the main thread, which is itself waiting in getSyncResultFrom. This
        // finishes only if that wait keeps running main queue work.
        DispatchQueue::main()->sync([&] { onMain = DispatchQueue::isMainThread(); }).value();
        return onMain;
    });
    QCOMPARE(r, Result<bool>(true));
}

void tst_RunBlocking::concurrentCallsDoNotWaitForEachOther()
{
    // The first call's operation finishes only once the second call's has run.
    DispatchSemaphore secondRan;
    Result<int> first = 0;
    // The first call needs its own thread because it blocks until the second has signalled. If the
    // calls were run one after the other, a first call that got in ahead would wait forever.
    std::thread other([&] {
        first = getSyncResultFrom([&] {
            secondRan.wait();
            return 1;
        });
    });
    const auto second = getSyncResultFrom([&] {
        secondRan.signal();
        return 2;
    });
    // Joining comes before the comparison because the other thread writes first; the join makes
    // that write visible here.
    other.join();
    QCOMPARE(second, Result<int>(2));
    QCOMPARE(first, Result<int>(1));
}

QTEST_GUILESS_MAIN(tst_RunBlocking)
#include "tst_RunBlocking.moc"
