/*
 * Checks tasks that run a block on a dispatch queue and hand its Result back through wait(),
 * result() or onComplete(). The sleep tests swap the runtime's timer for a hand-operated one, so
 * they check durations and cancellation without real delays. The other tests fix which queue a
 * task runs on and what happens when wait() is called on a thread or queue that the task itself
 * needs. Blocks capture test locals by reference, so a test has to wait for them before it
 * returns.
 */
#include "FlowTestHelpers.h"
#include "Vodoziriru/Flow/AsyncFunc.h"
#include "Vodoziriru/Flow/Task.h"

#include <QTest>

#include <thread>

using namespace Vodoziriru;
using namespace Vodoziriru::Flow;
using Platform::DispatchQueue;
using Platform::QoS;

namespace {
// Sleeps that end only when the test says so.
class ManualSleeps
{
public:
    // The installed hook captures this, so the object must outlive the sleeps started under it. It
    // may be called from a task's thread, hence the lock.
    ManualSleeps()
    {
        TaskRuntime::setSleepSchedule([this](std::chrono::nanoseconds delay, TaskRuntime::Work work) {
            std::lock_guard guard(m_lock);
            m_pending.push_back({ delay, std::move(work) });
        });
    }
    // Replaces the hook before the members it uses are gone.
    ~ManualSleeps() { TaskRuntime::setSleepSchedule({}); }

    std::vector<qint64> delays() const
    {
        std::lock_guard guard(m_lock);
        std::vector<qint64> out;
        for (const auto &p : m_pending)
            out.push_back(p.first.count());
        return out;
    }
    void endAll()
    {
        std::vector<std::pair<std::chrono::nanoseconds, TaskRuntime::Work>> due;
        {
            std::lock_guard guard(m_lock);
            // The work is taken out under the lock but run after it is released. Work that starts
            // another sleep comes back to this mutex, which is not recursive, and would deadlock
            // otherwise.
            due.swap(m_pending);
        }
        for (auto &p : due)
            p.second();
    }

private:
    mutable std::mutex m_lock;
    // Guarded by m_lock. An entry stays here until endAll(), even when its sleep was ended early
    // by cancelling.
    std::vector<std::pair<std::chrono::nanoseconds, TaskRuntime::Work>> m_pending;
};
} // namespace

class tst_Task : public QObject
{
    Q_OBJECT
private slots:
    void asyncFuncHandsBackTheBlocksResult();
    void runsOnTheCallersQualityOfService();
    void sleepDurations_data();
    void sleepDurations();
    void cancelEndsSleepAtOnce();
    void mainThreadWaitServesMainQueue();
    void waitFromTheTasksOwnSerialQueueIsRefused();
};

void tst_Task::asyncFuncHandsBackTheBlocksResult()
{
    const auto caller = std::this_thread::get_id();
    std::atomic<bool> offCaller = false;
    auto ok = asyncFunc([&]() -> Result<int> {
        offCaller = std::this_thread::get_id() != caller;
        return 42;
    });
    QCOMPARE(ok->wait(), Result<int>(42));
    QVERIFY(offCaller);
    Recorder<int> delivered;
    // The task has finished by now, yet a late handler is still called. It arrives through the
    // main queue, so the check has to keep the event loop turning; -1 would reveal a failure.
    ok->onComplete(DispatchQueue::main(), [&](const Result<int> &r) { delivered.add(r.value_or(-1)); });
    QTRY_COMPARE(delivered.values(), std::vector<int> { 42 });

    auto failed = asyncFunc([]() -> Result<int> { return wtf("no luck", 7); });
    const auto r = failed->wait();
    QVERIFY(!r);
    QCOMPARE(r.error(), Error::make(7, "no luck"));

    AsyncFunc<QString> kept([] { return Result<QString>("kept"); });
    QCOMPARE(kept.task()->wait(), Result<QString>("kept"));
}

void tst_Task::runsOnTheCallersQualityOfService()
{
    // The task is started from a serial queue without naming one. It should land on the global
    // queue of the same quality of service, not on the serial queue itself.
    const auto queue = DispatchQueue::makeSerial("tst.task.initiated", QoS::userInitiated);
    std::promise<std::shared_ptr<DispatchQueue>> ranOn;
    queue->async([&] {
        Task<int>::run([&] {
            ranOn.set_value(DispatchQueue::current());
            return 0;
        });
    });
    QCOMPARE(ranOn.get_future().get(), DispatchQueue::global(QoS::userInitiated));
}

void tst_Task::sleepDurations_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("amount");
    QTest::addColumn<qint64>("nanoseconds"); // -1: refused

    QTest::newRow("quarter second") << "sec" << 0.25 << qint64(250'000'000);
    QTest::newRow("milliseconds") << "ms" << 1500.0 << qint64(1'500'000'000);
    QTest::newRow("half a minute") << "mins" << 0.5 << qint64(30'000'000'000);
    // 0.4 ns is cut to zero, which is still a valid sleep and gets scheduled.
    QTest::newRow("below a nanosecond") << "sec" << 0.0000000004 << qint64(0);
    // The product is 1,000,000,001.9 ns, and the fraction is dropped, not rounded.
    QTest::newRow("fraction dropped") << "sec" << 1.0000000019 << qint64(1'000'000'001);
    QTest::newRow("negative") << "sec" << -1.0 << qint64(-1);
    QTest::newRow("not a number") << "sec" << qQNaN() << qint64(-1);
    QTest::newRow("infinite") << "mins" << qInf() << qint64(-1);
    QTest::newRow("beyond 2^64 ns") << "sec" << 1.9e10 << qint64(-1);
    // Times 10^6 this is 18,446,744,073,710,000,000, just above 2^64 = 18,446,744,073,709,551,616.
    QTest::newRow("ms beyond 2^64 ns") << "ms" << 18446744073710.0 << qint64(-1);
}

void tst_Task::sleepDurations()
{
    QFETCH(QString, unit);
    QFETCH(double, amount);
    QFETCH(qint64, nanoseconds);
    // The hook must be in place before the sleep is created, since that is when the timer is
    // requested.
    ManualSleeps sleeps;
    const auto sleep = unit == "sec" ? Task<>::sleepSec(amount)
        : unit == "ms"               ? Task<>::sleepMs(quint64(amount))
                                     : Task<>::sleepMins(amount);
    if (nanoseconds < 0) {
        // A refused sleep is finished from the start: the optional is filled, and the Result in it
        // is an error. No timer was requested.
        QVERIFY(sleep->result() && !*sleep->result());
        QVERIFY(sleeps.delays().empty());
        return;
    }
    QCOMPARE(sleeps.delays(), std::vector<qint64> { nanoseconds });
    QVERIFY(!sleep->result());
    sleeps.endAll();
    QCOMPARE(sleep->wait(), Result<std::monostate>());
}

void tst_Task::cancelEndsSleepAtOnce()
{
    ManualSleeps sleeps;
    // The sleep inside the operation takes the task's token by itself.
    auto task = Task<QString>::run([]() -> Result<QString> {
        if (!Task<>::sleepMins(10)->wait())
            return wtf("sleep failed");
        return QString("woke");
    });
    // The operation runs on another thread, so wait until it has reached its sleep before
    // cancelling.
    QTRY_COMPARE(sleeps.delays().size(), 1u);
    QVERIFY(!task->result());
    task->cancel();
    // Cancelling ends the sleep with success, not with an error, so the operation runs on and
    // returns its normal value. The task still reports itself as cancelled.
    QCOMPARE(task->wait(), Result<QString>("woke"));
    QVERIFY(task->isCancelled());

    std::stop_source stopped;
    stopped.request_stop();
    const auto none = Task<>::sleepSec(5, stopped.get_token());
    // With a token that is already stopped, the sleep is complete, and successful, on return.
    QCOMPARE(none->result(), std::optional(Result<std::monostate>()));
    QCOMPARE(sleeps.delays().size(), 1u); // no timer for a sleep that ended already
}

void tst_Task::mainThreadWaitServesMainQueue()
{
    QVERIFY(DispatchQueue::isMainThread());
    auto task = Task<int>::run([] {
        int seen = 0;
        // This needs the main thread while that thread is blocked in wait() below. Unless wait()
        // runs main-queue work meanwhile, both sides hang. -1 means the wrong thread, -2 that sync
        // was refused.
        const auto ran = DispatchQueue::main()->sync([&] { seen = DispatchQueue::isMainThread() ? 5 : -1; });
        return ran ? seen : -2;
    });
    QCOMPARE(task->wait(), Result<int>(5));

    // Also a task that runs on the main queue itself, awaited from main-queue work.
    std::optional<Result<int>> nested;
    DispatchQueue::main()->async(
        [&] { nested = Task<int>::run([] { return 6; }, DispatchQueue::main())->wait(); });
    QTRY_COMPARE(nested, std::optional(Result<int>(6)));
}

void tst_Task::waitFromTheTasksOwnSerialQueueIsRefused()
{
    const auto queue = DispatchQueue::makeSerial("tst.task.own");
    std::promise<Result<int>> outcome;
    // The waiting block occupies the serial queue, so the task behind it could not start. wait()
    // returns an error naming the queue instead of blocking for good.
    queue->async([&] { outcome.set_value(Task<int>::run([] { return 1; }, queue)->wait()); });
    const auto r = outcome.get_future().get();
    QVERIFY(!r);
    QVERIFY(r.error().localizedDescription().contains("tst.task.own"));
}

QTEST_GUILESS_MAIN(tst_Task)
#include "tst_Task.moc"
