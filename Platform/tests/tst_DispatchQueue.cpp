/*
 * Exercises serial, main, global and event-loop queues, plus timers, through their public calls,
 * with real threads and real time. Work runs on other threads or later on the main one, so a test
 * hands results back through captured locals and then waits on a DispatchSemaphore, a sync() call
 * or a QTRY macro before it reads them. QTRY macros also turn the main event loop, which is what
 * lets items on the main queue run. Time limits of 10 or 20 seconds only bound a hang; lower
 * bounds and order are what the tests compare.
 */
#include "Platform/DispatchQueue.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

using namespace Platform;
using namespace std::chrono_literals;

class tst_DispatchQueue : public QObject
{
    Q_OBJECT
private slots:
    void serialQueueRunsInOrderOneAtATime();
    void mainQueueRunsOnMainThreadInOrder();
    void asyncAfterWaitsAndKeepsDeadlineOrder();
    void syncRunsAndRefusesOwnQueue();
    void currentQueueAndSpecifics();
    void globalPoolGrowsWhenWorkersBlock();
    void timers();
    void eventLoopQueueRunsTimersAndSync();
};

void tst_DispatchQueue::serialQueueRunsInOrderOneAtATime()
{
    auto queue = DispatchQueue::makeSerial("test.serial");
    std::mutex mutex;
    std::vector<int> seen;
    // Number of items inside the block at this moment; a serial queue must keep it at 0 or 1.
    std::atomic<int> running = 0;
    std::atomic<bool> overlapped = false;
    DispatchSemaphore done;
    constexpr int count = 500;
    for (int i = 0; i < count; ++i) {
        queue->async([&, i] {
            // fetch_add returns the value before the addition, so anything but 0 means another
            // item is still between here and the fetch_sub.
            if (running.fetch_add(1) != 0)
                overlapped = true;
            {
                std::lock_guard lock(mutex);
                seen.push_back(i);
            }
            running.fetch_sub(1);
            // Only item 499 signals. If it ran ahead of others, the size check after the wait
            // would find fewer than 500 entries.
            if (i == count - 1)
                done.signal();
        });
    }
    QVERIFY(done.wait(10s));
    QVERIFY(!overlapped);
    QCOMPARE(int(seen.size()), count);
    // Each i is pushed once, so 500 sorted entries can only be 0 to 499 in submission order.
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));
}

void tst_DispatchQueue::mainQueueRunsOnMainThreadInOrder()
{
    // Needs no mutex: the items that write it and the checks that read it share the main thread,
    // and the poster thread only submits.
    std::vector<int> seen;
    bool onMain = true;
    std::thread poster([&] {
        for (int i = 0; i < 100; ++i)
            DispatchQueue::main()->async([&, i] {
                onMain = onMain && QThread::currentThread() == QCoreApplication::instance()->thread();
                seen.push_back(i);
            });
    });
    poster.join();
    QVERIFY(seen.empty()); // never inside the submitting call
    // Turns the event loop until all 100 items have run; a plain sleep here would keep them
    // waiting.
    QTRY_COMPARE_WITH_TIMEOUT(int(seen.size()), 100, 10000);
    QVERIFY(onMain);
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));
}

void tst_DispatchQueue::asyncAfterWaitsAndKeepsDeadlineOrder()
{
    auto queue = DispatchQueue::makeSerial("test.after");
    std::mutex mutex;
    std::vector<int> seen;
    DispatchSemaphore done;
    const auto start = DispatchQueue::Clock::now();
    DispatchQueue::Clock::time_point firstRan;
    // The later deadline goes in first, so a queue that kept submission order would give { 2, 1 }
    // and fail.
    queue->asyncAfter(start + 80ms, [&] {
        std::lock_guard lock(mutex);
        seen.push_back(2);
        done.signal();
    });
    queue->asyncAfter(start + 40ms, [&] {
        std::lock_guard lock(mutex);
        firstRan = DispatchQueue::Clock::now();
        seen.push_back(1);
    });
    QVERIFY(done.wait(10s));
    QCOMPARE(seen, (std::vector<int> { 1, 2 }));
    // Only the lower bound is checked, since a loaded machine may run the item any time after its
    // 40 ms.
    QVERIFY(firstRan - start >= 40ms);
}

void tst_DispatchQueue::syncRunsAndRefusesOwnQueue()
{
    auto queue = DispatchQueue::makeSerial("test.sync");
    int value = 0;
    QVERIFY(queue->sync([&] { value = 1; }).has_value());
    QCOMPARE(value, 1);

    // A default std::expected<void, ...> holds a value, so finding an error below proves that the
    // inner sync() returned one.
    std::expected<void, QString> nested;
    // The inner call comes from the queue's own item. Waiting there would block the item on
    // itself, so sync() reports an error that names the queue.
    QVERIFY(queue->sync([&] { nested = queue->sync([] {}); }).has_value());
    QVERIFY(!nested.has_value());
    QVERIFY(nested.error().contains("test.sync"));

    // The test itself runs on the main thread, so this is the same self-wait and is refused too.
    QVERIFY(!DispatchQueue::main()->sync([] {}).has_value());

    bool ranOnMain = false;
    std::thread other([&] { QVERIFY(DispatchQueue::main()->sync([&] { ranOnMain = DispatchQueue::isMainThread(); })); });
    // The other thread stays blocked in sync() until this loop turns the main queue. Joining first
    // would leave both threads waiting for each other.
    QTRY_VERIFY_WITH_TIMEOUT(ranOnMain, 10000);
    other.join();
}

void tst_DispatchQueue::currentQueueAndSpecifics()
{
    // Two keys built alike must still name different slots: a value stored under one is not found
    // under the other.
    static DispatchSpecificKey key;
    static DispatchSpecificKey otherKey;
    auto queue = DispatchQueue::makeSerial("test.specific");
    queue->setSpecific(key, 42);

    QCOMPARE(std::any_cast<int>(queue->getSpecific(key)), 42);
    QVERIFY(!queue->getSpecific(otherKey).has_value());
    // Outside any item, the main thread counts as being on the main queue, which holds no value
    // for this key.
    QVERIFY(DispatchQueue::current()->isMain());
    QVERIFY(!DispatchQueue::getSpecificOfCurrent(key).has_value());

    std::any fromInside;
    bool isCurrent = false;
    QString label;
    QVERIFY(queue->sync([&] {
        fromInside = DispatchQueue::getSpecificOfCurrent(key);
        isCurrent = queue->isCurrent() && !DispatchQueue::main()->isCurrent();
        label = DispatchQueue::current()->label();
    }));
    QCOMPARE(std::any_cast<int>(fromInside), 42);
    QVERIFY(isCurrent);
    QCOMPARE(label, QString("test.specific"));

    // Linux limits a thread name to 15 characters and a terminating zero; "test.specific" has 13,
    // so it arrives whole.
    char name[16] = {};
    QVERIFY(queue->sync([&] { pthread_getname_np(pthread_self(), name, sizeof name); }));
    QCOMPARE(QString::fromLatin1(name), QString("test.specific"));

    // Storing an empty std::any clears the slot.
    queue->setSpecific(key, std::any());
    QVERIFY(!queue->getSpecific(key).has_value());
}

void tst_DispatchQueue::globalPoolGrowsWhenWorkersBlock()
{
    // More blocked waiters than processors: each waits for a signal that only
    // a later item sends, so the pool must start workers beyond its target.
    const int waiters = int(std::thread::hardware_concurrency()) * 2 + 2;
    auto global = DispatchQueue::global(QoS::utility);
    DispatchSemaphore release;
    DispatchSemaphore finished;
    for (int i = 0; i < waiters; ++i)
        global->async([&] {
            // Each item holds its worker here. With 8 processors that is 8 * 2 + 2 = 18 blocked
            // workers before the releasing item can start.
            release.wait();
            finished.signal();
        });
    global->async([&] {
        for (int i = 0; i < waiters; ++i)
            release.signal();
    });
    for (int i = 0; i < waiters; ++i)
        QVERIFY(finished.wait(20s));
}

void tst_DispatchQueue::timers()
{
    auto queue = DispatchQueue::makeSerial("test.timers");
    std::atomic<int> oneShotFires = 0;
    auto oneShot = DispatchTimer::oneShot(queue, 10ms, [&] { ++oneShotFires; });
    oneShot->resume();

    std::atomic<int> repeats = 0;
    std::unique_ptr<DispatchTimer> repeating;
    // The handler reads `repeating` on the queue's thread, so the pointer has to be assigned
    // before resume() starts the timer.
    repeating = DispatchTimer::repeating(queue, 5ms, [&] {
        // The third fire cancels the timer from inside its own handler, which cancel() must allow
        // without waiting for itself.
        if (++repeats == 3)
            repeating->cancel();
    });
    repeating->resume();

    std::atomic<int> cancelledFires = 0;
    auto cancelled = DispatchTimer::oneShot(queue, 5ms, [&] { ++cancelledFires; });
    cancelled->resume();
    cancelled->cancel();

    QTRY_COMPARE_WITH_TIMEOUT(repeats.load(), 3, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(oneShotFires.load(), 1, 10000);
    // Anything still due has been handed to the queue by now: drain it.
    DispatchSemaphore drained;
    // 30 ms is six periods of the repeating timer, so a cancel that did not hold would push its
    // count past 3.
    queue->asyncAfter(30ms, [&] { drained.signal(); });
    QVERIFY(drained.wait(10s));
    QCOMPARE(repeats.load(), 3);
    QCOMPARE(oneShotFires.load(), 1);
    QCOMPARE(cancelledFires.load(), 0);
    QVERIFY(repeating->isCancelled());
}

void tst_DispatchQueue::eventLoopQueueRunsTimersAndSync()
{
    auto queue = DispatchQueue::makeSerialWithEventLoop("test.loop", QoS::userInitiated);
    QThread *thread = nullptr;
    bool wasCurrent = false;
    bool sameThread = false;
    bool refusedOwnSync = false;
    std::vector<int> seen;
    DispatchSemaphore fired;
    queue->async([&] {
        thread = QThread::currentThread();
        wasCurrent = queue->isCurrent();
        // A zero timer needs the thread's own event loop to fire.
        QTimer::singleShot(0, [&] {
            seen.push_back(2);
            fired.signal();
        });
        // Runs before the timer's 2 although it stands after it: the timer can fire only once this
        // item has returned to the event loop.
        seen.push_back(1);
    });
    fired.wait();
    // The wait above has seen the timer fire, so this 3 comes last, and sync() must use the thread
    // that ran the first item.
    QVERIFY(queue->sync([&] {
        sameThread = QThread::currentThread() == thread;
        refusedOwnSync = !queue->sync([] {});
        seen.push_back(3);
    }));
    QVERIFY(wasCurrent);
    QVERIFY(sameThread);
    QVERIFY(refusedOwnSync);
    QCOMPARE(seen, (std::vector<int> { 1, 2, 3 }));
    QVERIFY(thread != QThread::currentThread());

    // Releasing the queue lets the work already queued run first.
    bool ranBeforeEnd = false;
    queue->async([&] { ranBeforeEnd = true; });
    // Drops the test's reference. The flag is checked right after, so this call may return only
    // when the queued item has run.
    queue.reset();
    QVERIFY(ranBeforeEnd);
}

// Creates a QCoreApplication without a GUI; its event loop is the one that drives the main queue.
QTEST_GUILESS_MAIN(tst_DispatchQueue)
#include "tst_DispatchQueue.moc"
