/*
 * Checks Pool, which makes futures on a queue, keeps objects alive and collects errors that can be
 * forwarded to another ErrorFlow. Most tests build their own pool on one serial queue that
 * initTestCase() makes once for the class. Results are read through wait() or, where there is no
 * future at hand, through a Recorder or the pool's error state polled by QTRY macros. The last
 * test covers pools looked up by identifier.
 */
#include "FlowTestHelpers.h"
#include "Vodoziriru/Flow/Pool.h"
#include "Vodoziriru/Flow/PoolID.h"

#include <QTest>

using namespace Vodoziriru;
using namespace Vodoziriru::Flow;
using Platform::DispatchQueue;

namespace {
// Records the messages that reach it, in order. As the end of the chain it forwards nothing.
class Sink final : public ErrorFlow
{
public:
    void append(const Error &error) override { seen.add(error.localizedDescription()); }
    void forwardErrors(const std::shared_ptr<ErrorFlow> &) override { }
    Recorder<QString> seen;
};

// A concurrent queue that runs its work only when told, newest first: an order
// a concurrent queue is free to choose.
class NewestFirstQueue final : public DispatchQueue
{
public:
    NewestFirstQueue()
        : DispatchQueue(QStringLiteral("tst.pool.newestFirst"), Platform::QoS::normal)
    { }
    // Says it is concurrent, so code that uses this queue may not count on work running in the
    // order it was handed over.
    bool isSerial() const override { return false; }
    void async(Work work) override
    {
        std::lock_guard guard(m_lock);
        m_held.push_back(std::move(work));
    }
    void runHeld()
    {
        std::vector<Work> held;
        {
            // The list is swapped out and the lock released before any work runs. Work may call
            // async() again, and m_lock is not recursive, so holding it would deadlock. Work added
            // that way waits for the next runHeld().
            std::lock_guard guard(m_lock);
            held.swap(m_held);
        }
        // Walks backwards: work handed over as 1, 2, 3 runs as 3, 2, 1.
        for (auto it = held.rbegin(); it != held.rend(); ++it)
            (*it)();
    }

private:
    std::mutex m_lock;
    std::vector<Work> m_held;
};
} // namespace

class tst_Pool : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_queue = DispatchQueue::makeSerial("tst.pool"); }
    void makersRunOnTheRightQueue();
    void registrationKeepsFuturesAlive();
    void recentErrorAndForwarding();
    void failingRoutesOnlyFailures();
    void contextForms();
    void onUpdateFutureRunsEveryValue();
    void onUpdateFutureKeepsTheOrderOfValues();
    void sharedPoolsByIdentifier();

private:
    QueuePtr m_queue;
};

void tst_Pool::makersRunOnTheRightQueue()
{
    auto pool = Pool::create(m_queue);
    const auto other = DispatchQueue::makeSerial("tst.pool.other");
    // A null queue stands for the pool's own queue, while an explicit one takes its place. Each
    // block reports whether it runs on the queue it should.
    auto onPool = pool->future(nullptr, [q = m_queue]() -> Result<bool> { return q->isCurrent(); });
    auto onOther = pool->future(other, [other]() -> Result<bool> { return other->isCurrent(); });
    QVERIFY(onPool->wait().value());
    QVERIFY(onOther->wait().value());
    // The block gets the future itself and finishes it through complete(), instead of returning a
    // value.
    auto promised
        = pool->promise<int>(nullptr, [](const std::shared_ptr<Future<int>> &f) { f->complete(3); });
    QCOMPARE(promised->wait().value(), 3);
    QCOMPARE(pool->futureAsync(nullptr, [] { return 4; })->wait().value(), 4);
    // A block may also return a Result; its error then becomes the error of the future.
    QCOMPARE(pool->futureAsync(nullptr, []() -> Result<int> { return std::unexpected(Error::make(0, "a")); })
                 ->wait()
                 .error()
                 .localizedDescription(),
        QString("a"));
}

void tst_Pool::registrationKeepsFuturesAlive()
{
    auto pool = Pool::create(m_queue);
    std::atomic<int> runs = 0;
    // Only a weak_ptr is kept here, so nothing but the pool's registration holds the future alive.
    std::weak_ptr<Future<int>> weak = pool->future(nullptr, [&]() -> Result<int> { return ++runs; });
    QVERIFY(!weak.expired());
    drain(m_queue);
    QCOMPARE(runs.load(), 0); // registered, not started
    auto future = weak.lock();
    // The future is already registered, so retaining it again must not add a second entry.
    // Discarding an ID that is gone is allowed too and leaves the count at 0.
    pool->retain(future);
    QCOMPARE(pool->futureCount(), 1u);
    pool->discard(future->id());
    pool->discard(future->id());
    QCOMPARE(pool->futureCount(), 0u);

    auto kept = std::make_shared<int>(1);
    std::weak_ptr<int> keptWeak = kept;
    // Objects other than futures can be retained as well; this one lives until the pool itself
    // goes away.
    pool->retain(kept);
    kept.reset();
    QVERIFY(!keptWeak.expired());
    pool.reset();
    QVERIFY(keptWeak.expired());
}

void tst_Pool::recentErrorAndForwarding()
{
    auto pool = Pool::create(m_queue);
    QVERIFY(!pool->hasRecentError());
    pool->append(Error::make(0, "one"));
    QVERIFY(pool->hasRecentError());
    auto sink = std::make_shared<Sink>();
    // "one" was appended before there was a sink and is still delivered, so forwarding covers
    // earlier errors as well as later ones.
    pool->forwardErrors(sink);
    QTRY_COMPARE(sink->seen.values(), std::vector<QString> { "one" });
    pool->append(Error::make(0, "two"));
    QTRY_COMPARE(sink->seen.values(), (std::vector<QString> { "one", "two" }));
    // With the sink gone, appending and draining the main queue must still go through.
    sink.reset();
    pool->append(Error::make(0, "three"));
    drain(DispatchQueue::main());
}

void tst_Pool::failingRoutesOnlyFailures()
{
    auto pool = Pool::create(m_queue);
    const Result<int> ok = 1;
    // failing() returns the result it was given in either case and appends to the target only on
    // failure. With a null target the error merely stays in the returned result.
    QCOMPARE(failing(ok, std::static_pointer_cast<ErrorFlow>(pool)).value(), 1);
    QVERIFY(!pool->hasRecentError());
    const Result<int> bad = std::unexpected(Error::make(0, "r"));
    QVERIFY(!failing(bad, nullptr));
    QVERIFY(!pool->hasRecentError());
    failing(bad, *pool);
    QVERIFY(pool->hasRecentError());

    auto other = Pool::create(m_queue);
    auto future
        = Future<int>::create(m_queue, []() -> Result<int> { return std::unexpected(Error::make(0, "f")); });
    // Neither wait() nor onComplete() follows, so attaching failing() must be enough for the error
    // to reach the other pool.
    future->failing(other);
    QTRY_VERIFY(other->hasRecentError());
    QCOMPARE(other->errorPool()->errors().at(0).localizedDescription(), QString("f"));
}

void tst_Pool::contextForms()
{
    auto pool = Pool::create(m_queue);
    auto context = std::make_shared<int>(5);
    auto seen = pool->future(
        nullptr, context, [](const std::shared_ptr<int> &c) -> Result<int> { return c ? *c : -1; });
    QCOMPARE(seen->wait().value(), 5);

    // Released before the chained block runs: the block gets nothing.
    Gate gate(m_queue);
    auto weakContext = std::make_shared<int>(6);
    auto missing = pool->future(
        nullptr, weakContext, [](const std::shared_ptr<int> &c) -> Result<int> { return c ? *c : -1; });
    // The result is asked for while the gate holds m_queue back, so the block cannot have run when
    // the context is released. It then receives null and returns -1.
    missing->onComplete([](const Result<int> &) {});
    weakContext.reset();
    gate.open();
    QCOMPARE(missing->wait().value(), -1);

    auto strong = std::make_shared<int>(7);
    // futureAsync keeps its context alive, unlike future() above: the block still sees 7 after the
    // reset and returns 8, with no null check.
    auto held = pool->futureAsync(nullptr, strong, [](const std::shared_ptr<int> &c) { return *c + 1; });
    strong.reset();
    QCOMPARE(held->wait().value(), 8);
}

void tst_Pool::onUpdateFutureRunsEveryValue()
{
    auto pool = Pool::create(m_queue);
    auto signal = Signal<int>::create(m_queue);
    Recorder<int> written;
    signal->onUpdateFuture(pool, [&](const int &v) -> Result<std::monostate> {
        if (v < 0)
            return std::unexpected(Error::make(0, "negative"));
        written.add(v);
        return std::monostate();
    });
    signal->update(1);
    signal->update(-1);
    signal->update(2);
    QTRY_COMPARE(written.values(), (std::vector<int> { 1, 2 }));
    QTRY_VERIFY(pool->hasRecentError());
    // Each value got a future of its own. The failure of -1 did not stop the 2 after it, and the
    // failed future is counted like the others.
    QCOMPARE(pool->futureCount(), 3u);
}

void tst_Pool::onUpdateFutureKeepsTheOrderOfValues()
{
    auto pool = Pool::create(m_queue);
    const auto delivering = std::make_shared<NewestFirstQueue>();
    auto signal = Signal<int>::create(delivering);
    Recorder<int> written;
    signal->onUpdateFuture(pool, [&](const int &v) -> Result<std::monostate> {
        written.add(v);
        return std::monostate();
    });
    for (int v : { 1, 2, 3 })
        signal->update(v);
    // The deliveries run newest first, yet the values must be written as 1, 2, 3. The order
    // therefore has to follow the calls to update(), not the order in which the delivering queue
    // runs its work.
    delivering->runHeld();
    QTRY_COMPARE(written.size(), 3u);
    QCOMPARE(written.values(), (std::vector<int> { 1, 2, 3 }));
}

void tst_Pool::sharedPoolsByIdentifier()
{
    const auto pool = PoolID { "WebBrowser" }.pool();
    // Equal identifiers lead to one shared pool, different ones to separate pools.
    QCOMPARE(pool, PoolID { "WebBrowser" }.pool());
    QVERIFY(pool != PoolID { "MacApp" }.pool());
    QCOMPARE(pool->queue(), DispatchQueue::global());
}

QTEST_GUILESS_MAIN(tst_Pool)
#include "tst_Pool.moc"
