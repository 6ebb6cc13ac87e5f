/*
 * Checks publishing by type and the error pool built on signals. A service keeps one signal per
 * static type; send stores a value in it, subscribeFor returns it, and a second signal per type
 * announces new subscriptions. Notifications offers the same through a dispatcher for each type.
 * ErrorPool collects errors in a list, publishes the latest on the main queue and can pass errors
 * on to another ErrorFlow.
 */
#include "FlowTestHelpers.h"
#include "Vodoziriru/Flow/ErrorPool.h"
#include "Vodoziriru/Flow/Notifications.h"
#include "Vodoziriru/Flow/SignalsService.h"

#include <QTest>

using namespace Vodoziriru;
using namespace Vodoziriru::Flow;
using Platform::DispatchQueue;

namespace {
struct Base
{
    int v = 0;
};
// Adds nothing to Base; it matters only as a separate type to use as a key.
struct Derived : Base
{
};

// The end of a forwarding chain: it records the text of what it receives and passes nothing
// further.
class Sink final : public ErrorFlow
{
public:
    void append(const Error &error) override { seen.add(error.localizedDescription()); }
    void forwardErrors(const std::shared_ptr<ErrorFlow> &) override { }
    Recorder<QString> seen;
};
} // namespace

class tst_SignalsService : public QObject
{
    Q_OBJECT
private slots:
    void sendThenSubscribeReplays();
    void typesStayApart();
    void subscribeNotifierFiresPerSubscription();
    void notificationsUseDispatcherSignal();

    void errorPoolKeepsAllAndPublishesRecent();
    void clearRecentHidesFromNewSubscribers();
    void forwardErrorsReplaysAndSkipsReleasedTarget();
};

void tst_SignalsService::sendThenSubscribeReplays()
{
    const auto queue = DispatchQueue::makeSerial("tst.service");
    SignalsService service(queue);
    // Sent before anyone has subscribed, the value waits in the buffer of the QString signal and
    // is replayed below.
    service.send(QString("hello"));
    const auto signal = service.subscribeFor<QString>();
    QCOMPARE(signal, service.subscribeFor<QString>());
    QCOMPARE(signal->queue(), queue);
    Recorder<QString> seen;
    signal->onUpdate(seen.block());
    QTRY_COMPARE(seen.values(), std::vector<QString> { "hello" });
}

void tst_SignalsService::typesStayApart()
{
    SignalsService service(DispatchQueue::makeSerial("tst.service.types"));
    Recorder<int> ints, bases;
    service.subscribeFor<int>()->onUpdate(ints.block());
    service.subscribeFor<Base>()->onUpdate([&](const Base &b) { bases.add(b.v); });
    service.send(1);
    // The static type decides: a Derived sent as Base reaches Base subscribers.
    Derived d;
    d.v = 5;
    service.send<Base>(d);
    // Goes to the signal for Derived. Had it reached Base subscribers, bases would also hold its
    // default 0.
    service.send(Derived {});
    QTRY_COMPARE(bases.values(), std::vector<int> { 5 });
    QTRY_COMPARE(ints.values(), std::vector<int> { 1 });
    // Asking for a type that was not sent yields a signal without a current value.
    QVERIFY(!service.subscribeFor<double>()->currentValue());
}

void tst_SignalsService::subscribeNotifierFiresPerSubscription()
{
    const auto queue = DispatchQueue::makeSerial("tst.service.notify");
    SignalsService service(queue);
    std::atomic<int> notified = 0;
    // Attached before the counted subscriptions. Two for int give 2, and the one for QString does
    // not add to the int notifier.
    service.onSubscribe<int>()->onUpdate([&](const std::monostate &) { ++notified; });
    service.subscribeFor<int>();
    service.subscribeFor<int>();
    service.subscribeFor<QString>();
    drain(queue);
    QCOMPARE(notified.load(), 2);
    QCOMPARE(SignalsService::shared(), SignalsService::shared());
    QCOMPARE(SignalsService::shared()->queue(), DispatchQueue::global());
}

void tst_SignalsService::notificationsUseDispatcherSignal()
{
    Notifications notes;
    const auto signal = notes.subscribeFor<int>();
    // The subscriber gets the dispatcher's own signal and not a copy, which is why the 4 sent
    // below shows up in signal.
    QCOMPARE(signal, notes.dispatcherFor<int>()->dispatcher());
    QCOMPARE(signal->queue(), DispatchQueue::global(Platform::QoS::normal));
    std::atomic<int> notified = 0;
    notes.onSubscribe<int>()->onUpdate([&](const std::monostate &) { ++notified; });
    notes.subscribeFor<int>();
    notes.send(4);
    QTRY_COMPARE(notified.load(), 1);
    QCOMPARE(signal->currentValue(), 4);
    QCOMPARE(Notifications::main(), Notifications::main());
}

void tst_SignalsService::errorPoolKeepsAllAndPublishesRecent()
{
    auto pool = ErrorPool::create();
    QCOMPARE(pool->recentError()->queue(), DispatchQueue::main());
    pool->append(Error::make(0, "first"));
    pool->append(Error::make(0, "second"));
    // The list can be read right after append, with no wait for the main queue.
    QCOMPARE(pool->errors().size(), 2u);
    QCOMPARE(pool->errors()[0].localizedDescription(), QString("first"));
    Recorder<QString> seen;
    // Published errors are buffered one deep: "second" has replaced "first", so a late subscriber
    // sees just the one.
    pool->recentError()->onUpdate([&](const Error &e) { seen.add(e.localizedDescription()); });
    QTRY_COMPARE(seen.values(), std::vector<QString> { "second" });
}

void tst_SignalsService::clearRecentHidesFromNewSubscribers()
{
    auto pool = ErrorPool::create();
    pool->append(Error::make(0, "gone"));
    // Empties the published value but not the history, so errors() still holds one entry.
    pool->clearRecent();
    Recorder<QString> seen;
    pool->recentError()->onUpdate([&](const Error &e) { seen.add(e.localizedDescription()); });
    // Draining first means that zero seen is a result and not merely a replay still on its way.
    drain(DispatchQueue::main());
    QCOMPARE(seen.size(), 0u);
    QCOMPARE(pool->errors().size(), 1u);
}

void tst_SignalsService::forwardErrorsReplaysAndSkipsReleasedTarget()
{
    auto pool = ErrorPool::create();
    pool->append(Error::make(0, "early"));
    auto sink = std::make_shared<Sink>();
    // The target receives the buffered "early" on attaching and then later errors in order.
    pool->forwardErrors(sink);
    QTRY_COMPARE(sink->seen.values(), std::vector<QString> { "early" });
    pool->append(Error::make(0, "later"));
    QTRY_COMPARE(sink->seen.values(), (std::vector<QString> { "early", "later" }));
    // Gives up the test's reference to the sink. The next error must pass through the main queue
    // without needing a target.
    sink.reset();
    pool->append(Error::make(0, "nobody"));
    drain(DispatchQueue::main());
}

QTEST_GUILESS_MAIN(tst_SignalsService)
#include "tst_SignalsService.moc"
