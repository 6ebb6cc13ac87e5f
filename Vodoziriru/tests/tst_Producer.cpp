/*
 * Checks a producer that runs a block on its pool's queue when asked to refresh, counts the
 * refreshes under way and publishes the values it gets. The tests record its count and value
 * signals on serial queues of their own and look for failures in the pool's error pool. Where the
 * outcome depends on what happens before a block runs, a gate holds the pool's serial queue until
 * its scope ends.
 */
#include "FlowTestHelpers.h"
#include "Vodoziriru/Flow/Producer.h"

#include <QSignalSpy>
#include <QTest>

using namespace Vodoziriru;
using namespace Vodoziriru::Flow;
using Platform::DispatchQueue;

namespace {
// Context for refreshes that read from an object. Tests hold it in a shared pointer, so they can
// let it go before the block runs.
struct Source
{
    int value = 0;
};
} // namespace

class tst_Producer : public QObject
{
    Q_OBJECT
private slots:
    void withoutBlockRefreshFails();
    void serialRefreshesCountAndPublishInOrder();
    void failingBlockKeepsValueAndReports();
    void refreshingAndContexts();
};

void tst_Producer::withoutBlockRefreshFails()
{
    auto producer = Producer<int>::create(PoolID { "tst.producer.none" });
    QCOMPARE(producer->pool(), PoolID { "tst.producer.none" }.pool());
    QVERIFY(!producer->value());
    const auto queue = DispatchQueue::makeSerial("tst.producer.none");
    Recorder<int> counts;
    producer->inProgress()->onUpdate(queue, counts.block());

    // The future is already settled when refresh returns, so nothing has to wait: r tells that
    // there is a result, *r that it is a failure.
    const auto r = producer->refresh()->result();
    QVERIFY(r && !*r);
    QCOMPARE(r->error(), Error::make(0, "block not provided for Flow.Producer"));
    // Lets the deliveries queued so far reach the recorder. Only the replayed 0 is there, so the
    // refused refresh was not counted as under way.
    drain(queue);
    QCOMPARE(counts.values(), std::vector<int> { 0 });
    QVERIFY(producer->pool()->errorPool()->errors().empty());
}

void tst_Producer::serialRefreshesCountAndPublishInOrder()
{
    const auto poolQueue = DispatchQueue::makeSerial("tst.producer.serial");
    int calls = 0; // only touched on the pool's serial queue
    auto producer = Producer<int>::create(Pool::create(poolQueue), [&] { return Result<int>(++calls); });
    QSignalSpy changes(producer.get(), &ObservableObject::objectWillChange);
    const auto queue = DispatchQueue::makeSerial("tst.producer.observer");
    Recorder<int> counts;
    Recorder<int> values;
    producer->inProgress()->onUpdate(queue, counts.block());
    producer->signal()->onUpdate(queue, values.block());

    {
        Gate gate(poolQueue); // both refreshes are counted before either runs
        producer->refresh();
        producer->refresh();
    }
    // The replayed 0 rises to 2 while the gate is shut and falls as the blocks finish one after
    // the other. Without the gate the first could finish before the second was counted, giving 0,
    // 1, 0, 1, 0.
    QTRY_COMPARE(counts.values(), (std::vector<int> { 0, 1, 2, 1, 0 }));
    QTRY_COMPARE(values.values(), (std::vector<int> { 1, 2 }));
    QCOMPARE(producer->value(), std::optional(2));
    QTRY_COMPARE(changes.count(), 2);
}

void tst_Producer::failingBlockKeepsValueAndReports()
{
    auto producer
        = Producer<int>::create(Pool::create(DispatchQueue::global()), [] { return Result<int>(5); });
    QSignalSpy changes(producer.get(), &ObservableObject::objectWillChange);
    QCOMPARE(producer->refresh()->wait(), Result<int>(5));
    QTRY_COMPARE(producer->value(), std::optional(5));

    // The block passed here runs in place of the one given at creation.
    const auto failed = producer->refresh([]() -> Result<int> { return wtf("offline", 4); })->wait();
    QCOMPARE(failed.error(), Error::make(4, "offline"));
    QTRY_COMPARE(producer->pool()->errorPool()->errors(), std::vector<Error> { Error::make(4, "offline") });
    QTRY_COMPARE(producer->inProgress()->currentValue(), std::optional(0));
    // The failure has gone to the error pool and the count is back at 0, but the last good value
    // stays.
    QCOMPARE(producer->value(), std::optional(5));
    QTRY_COMPARE(changes.count(), 2); // a failed refresh still tells its observers
}

void tst_Producer::refreshingAndContexts()
{
    const auto poolQueue = DispatchQueue::makeSerial("tst.producer.context");
    auto producer = Producer<int>::create(Pool::create(poolQueue), [] { return Result<int>(1); });
    // Starts a refresh and returns the producer itself, so the call can be chained onto its
    // creation.
    QCOMPARE(producer->refreshing(), producer);
    QTRY_COMPARE(producer->value(), std::optional(1));

    auto source = std::make_shared<Source>(Source { 8 });
    const auto read = [](Source &s) { return Result<int>(s.value); };
    QCOMPARE(producer->refresh(source, read)->wait(), Result<int>(8));

    std::shared_ptr<Future<int>> late;
    {
        Gate gate(poolQueue); // the block runs only after the context is gone
        late = producer->refresh(source, read);
        // Drops the last owner while the block still waits. The refresh holds no share of the
        // context, so it fails with an error instead of reading the source.
        source.reset();
    }
    QCOMPARE(late->wait().error(), Error::make(0, "context is nil"));
    QTRY_COMPARE(producer->pool()->errorPool()->errors().size(), 1u);
    // The count must fall back even though the reader was never called, or the producer would look
    // busy for good.
    QTRY_COMPARE(producer->inProgress()->currentValue(), std::optional(0));
}

QTEST_GUILESS_MAIN(tst_Producer)
#include "tst_Producer.moc"
