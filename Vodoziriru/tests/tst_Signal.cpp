/*
 * Checks Signal, a value stream that buffers its latest value, replays it to new subscribers and
 * delivers on a dispatch queue. The first tests cover subscription, contexts and sinks, and the
 * later ones the derived signals: map, distinct, skip, filter and the rate limiters. Delivery is
 * asynchronous, so expected values are awaited with QTRY_COMPARE, while the absence of a value is
 * checked after draining the queue. Rate limiter windows are ended by hand through ManualWindows,
 * which keeps real time out of the results.
 */
#include "FlowTestHelpers.h"
#include "Vodoziriru/Flow/Signal.h"

#include <QTest>

using namespace Vodoziriru;
using namespace Vodoziriru::Flow;
using Platform::DispatchQueue;

namespace {

// A sink that is not a QObject, so it is held by shared_ptr. Its fields cover the three ways of
// storing: plain value, optional, and appending to a list.
struct Target
{
    int value = 0;
    std::optional<int> maybe;
    std::vector<int> list;
};

// Needs no Q_OBJECT, as it declares no signals or slots of its own. Being a QObject is enough for
// it to serve as a context and to be passed to the animate hook.
class Widget : public QObject
{
public:
    int value = 0;
};

// The animate hook captures nothing and reports through these two variables.
QObject *s_animated = nullptr;
int s_animations = 0;

} // namespace

class tst_Signal : public QObject
{
    Q_OBJECT
private slots:
    // Serial, so blocks run one at a time in the order submitted. The tests rely on this for
    // ordered values, and for draining the queue before they conclude that nothing arrived.
    void initTestCase() { m_queue = DispatchQueue::makeSerial("tst.signal"); }

    void replaysBufferToEachSubscriber();
    void clearBufferStopsReplay();
    void deliversOnChosenQueueInOrder();
    void contextGoesQuietWhenReleased();
    void keyPathSinks();
    void animatedStoreCallsHook();
    void updatingRetainsOrNot();
    void releasedSignalDeliversNothing();

    void mapReplaysMappedValue();
    void distinctPassesChanges();
    void skipCounts_data();
    void skipCounts();
    void filterWithReleasedContext();

    void rateLimiters_data();
    void rateLimiters();
    void rateLimiterWindowWithoutValueCloses();
    void rateLimiterKeepsTheScheduleItWasMadeUnder();
    void dispatchTimeIntervalConversion();

private:
    QueuePtr m_queue;
};

void tst_Signal::replaysBufferToEachSubscriber()
{
    // Both subscribers get the 7, so replaying to one does not use the buffer up.
    auto withValue = Signal<int>::create(m_queue, 7);
    Recorder<int> a, b;
    withValue->onUpdate(a.block());
    withValue->onUpdate(b.block());
    QTRY_COMPARE(a.values(), std::vector<int> { 7 });
    QTRY_COMPARE(b.values(), std::vector<int> { 7 });

    auto empty = Signal<int>::create(m_queue);
    Recorder<int> c;
    empty->onUpdate(c.block());
    drain(m_queue);
    QCOMPARE(c.size(), 0u);
    // startWith returns the same signal, and its value also reaches c, which subscribed while the
    // buffer was empty.
    QCOMPARE(empty->startWith(3), empty);
    QCOMPARE(empty->currentValue(), 3);
    QTRY_COMPARE(c.values(), std::vector<int> { 3 });
}

void tst_Signal::clearBufferStopsReplay()
{
    auto signal = Signal<int>::create(m_queue, 1);
    Recorder<int> early, late;
    signal->onUpdate(early.block());
    // Lets the replay to early finish before the buffer goes, so that its single 1 does not depend
    // on timing.
    drain(m_queue);
    signal->clearBuffer();
    QVERIFY(!signal->currentValue());
    signal->onUpdate(late.block());
    drain(m_queue);
    QCOMPARE(late.size(), 0u);
    QCOMPARE(early.values(), std::vector<int> { 1 });
    // Clearing drops the stored value but not the subscriptions: late missed the 1 and still
    // receives the 2.
    signal->update(2);
    QTRY_COMPARE(late.values(), std::vector<int> { 2 });
}

void tst_Signal::deliversOnChosenQueueInOrder()
{
    auto signal = Signal<int>::create(m_queue);
    // Atomic because the two handlers run on different queues and may count at the same time.
    std::atomic<int> offQueue = 0;
    Recorder<int> own, other;
    const auto otherQueue = DispatchQueue::makeSerial("tst.signal.other");
    signal->onUpdate([&, q = m_queue](const int &v) {
        if (!q->isCurrent())
            ++offQueue;
        own.add(v);
    });
    signal->onUpdate(otherQueue, [&, otherQueue](const int &v) {
        if (!otherQueue->isCurrent())
            ++offQueue;
        other.add(v);
    });
    for (int i = 0; i < 100; ++i)
        signal->update(i);
    std::vector<int> expected(100);
    std::iota(expected.begin(), expected.end(), 0);
    // Comparing whole vectors checks order as well as content: a lost, repeated or swapped value
    // would differ from 0 to 99.
    QTRY_COMPARE(own.values(), expected);
    QTRY_COMPARE(other.values(), expected);
    QCOMPARE(offQueue.load(), 0);
}

void tst_Signal::contextGoesQuietWhenReleased()
{
    auto signal = Signal<int>::create(m_queue, 1);
    auto context = std::make_shared<Recorder<int>>();
    signal->onUpdate(context, nullptr, [](Recorder<int> &r, const int &v) { r.add(v); });
    QTRY_COMPARE(context->values(), std::vector<int> { 1 });

    std::weak_ptr<Recorder<int>> weak = context;
    context.reset();
    // Expiry here shows that the subscription holds its context weakly; a strong reference would
    // keep the recorder alive.
    QVERIFY(weak.expired());
    Recorder<int> after;
    signal->update(2);
    // Subscribed after the update, this recorder gets the 2 by replay, which shows the signal
    // still works with a dead context attached.
    signal->onUpdate(after.block());
    QTRY_COMPARE(after.values(), std::vector<int> { 2 });

    // A QObject context is followed through a QPointer.
    auto widget = std::make_unique<Widget>();
    signal->onUpdate(widget.get(), m_queue, [](Widget &w, const int &v) { w.value = v; });
    QTRY_COMPARE(widget->value, 2);
    widget.reset();
    // No comparison follows: the update just has to pass through the queue without touching the
    // destroyed widget.
    signal->update(3);
    drain(m_queue);
}

void tst_Signal::keyPathSinks()
{
    auto signal = Signal<int>::create(m_queue, 4);
    auto target = std::make_shared<Target>();
    // Each sink first gets the buffered 4 and then the 5. The plain and optional fields end at 5,
    // while the list keeps both.
    signal->assign(target, &Target::value, m_queue)
        ->assign(target, &Target::maybe, m_queue)
        ->append(target, &Target::list, m_queue);
    signal->update(5);
    drain(m_queue);
    QCOMPARE(target->value, 5);
    QCOMPARE(target->maybe, 5);
    QCOMPARE(target->list, (std::vector<int> { 4, 5 }));

    // The sinks do not keep the target in use here; the 6 has to go through with nothing left to
    // store it in.
    target.reset();
    signal->update(6);
    drain(m_queue);
}

void tst_Signal::animatedStoreCallsHook()
{
    setAnimateHook([](QObject *target) {
        s_animated = target;
        ++s_animations;
    });
    Widget widget;
    auto signal = Signal<int>::create(DispatchQueue::main(), 9);
    signal->assignAnimated(&widget, &Widget::value, nullptr);
    // QTRY_COMPARE processes events while it waits, which the main thread must do for work on the
    // main queue to run.
    QTRY_COMPARE(widget.value, 9);
    QCOMPARE(s_animations, 1);
    QCOMPARE(s_animated, &widget);

    // Without a hook the value is still stored, and the count stays at 1.
    setAnimateHook(nullptr);
    auto plain = std::make_shared<Target>();
    signal->assignAnimated(plain, &Target::value, nullptr);
    QTRY_COMPARE(plain->value, 9);
    QCOMPARE(s_animations, 1);
}

void tst_Signal::updatingRetainsOrNot()
{
    auto source = Signal<int>::create(m_queue);
    auto kept = Signal<int>::create(m_queue);
    std::weak_ptr<Signal<int>> keptWeak = kept;
    auto dropped = Signal<int>::create(m_queue);
    std::weak_ptr<Signal<int>> droppedWeak = dropped;
    // The last argument decides ownership: true makes the source keep its target alive, false
    // leaves it to others.
    source->updating(kept, nullptr, true)->updating(dropped, nullptr, false);
    kept.reset();
    dropped.reset();
    // The test gave up its own references above, so whatever keeps kept alive now is the link from
    // source.
    QVERIFY(!keptWeak.expired());
    QVERIFY(droppedWeak.expired());
    source->update(1);
    QTRY_COMPARE(keptWeak.lock()->currentValue(), 1);
}

void tst_Signal::releasedSignalDeliversNothing()
{
    // The work already submitted finds its handler gone.
    std::atomic<int> calls = 0;
    const auto blocked = DispatchQueue::makeSerial("tst.signal.blocked");
    std::atomic<bool> release = false;
    // Occupies the serial queue, so the delivery of the 1 below is submitted but cannot start
    // until release is set.
    blocked->async([&] {
        while (!release)
            std::this_thread::yield();
    });
    {
        auto signal = Signal<int>::create(blocked);
        signal->onUpdate([&](const int &) { ++calls; });
        signal->update(1);
    }
    // Set after the inner scope has ended, so the signal is already destroyed when the waiting
    // delivery gets its turn.
    release = true;
    drain(blocked);
    QCOMPARE(calls.load(), 0);
}

void tst_Signal::mapReplaysMappedValue()
{
    auto source = Signal<int>::create(m_queue, 2);
    // The 2 was buffered before map was called, yet it comes out as "20". With no queue given, the
    // result uses the queue of its source.
    auto mapped = source->map([](const int &v) { return QString::number(v * 10); });
    QCOMPARE(mapped->queue(), m_queue);
    Recorder<QString> seen;
    mapped->onUpdate(seen.block());
    QTRY_COMPARE(seen.values(), std::vector<QString> { "20" });

    auto context = std::make_shared<int>(3);
    // The context reaches the function by reference: 3 + 2 gives 5. The queue passed in becomes
    // the queue of the result.
    auto withContext
        = source->map(context, DispatchQueue::main(), [](int &c, const int &v) { return c + v; });
    QCOMPARE(withContext->queue(), DispatchQueue::main());
    QTRY_COMPARE(withContext->currentValue(), 5);
}

void tst_Signal::distinctPassesChanges()
{
    auto source = Signal<int>::create(m_queue);
    auto distinct = source->distinct();
    Recorder<int> seen;
    distinct->onUpdate(seen.block());
    // Comparison is with the previous value, not with all earlier ones, so the final 1 passes
    // again after the 2.
    for (int v : { 1, 1, 2, 2, 1 })
        source->update(v);
    drain(m_queue);
    QTRY_COMPARE(seen.values(), (std::vector<int> { 1, 2, 1 }));

    // Clearing the result's buffer lets an equal value pass again.
    distinct->clearBuffer();
    source->update(1);
    QTRY_COMPARE(seen.values(), (std::vector<int> { 1, 2, 1, 1 }));
}

void tst_Signal::skipCounts_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<bool>("withQueue");
    QTest::addColumn<std::vector<int>>("passed");
    // Zero and negative counts skip nothing. The rows with a queue repeat the check on the other
    // overload.
    QTest::newRow("zero") << 0 << false << std::vector<int> { 1, 2, 3, 4 };
    QTest::newRow("negative") << -3 << false << std::vector<int> { 1, 2, 3, 4 };
    QTest::newRow("two") << 2 << false << std::vector<int> { 3, 4 };
    QTest::newRow("two on a queue") << 2 << true << std::vector<int> { 3, 4 };
    QTest::newRow("negative on a queue") << -3 << true << std::vector<int> { 1, 2, 3, 4 };
}

void tst_Signal::skipCounts()
{
    QFETCH(int, first);
    QFETCH(bool, withQueue);
    QFETCH(std::vector<int>, passed);
    auto source = Signal<int>::create(m_queue);
    auto skipped = withQueue ? source->skip(first, m_queue) : source->skip(first);
    Recorder<int> seen;
    skipped->onUpdate(seen.block());
    for (int v : { 1, 2, 3, 4 })
        source->update(v);
    QTRY_COMPARE(seen.values(), passed);

    // The result must not take over the 1 buffered in its source as a current value of its own.
    auto replayed = Signal<int>::create(m_queue, 1)->skipFirst();
    drain(m_queue);
    QVERIFY(!replayed->currentValue());
}

void tst_Signal::filterWithReleasedContext()
{
    auto source = Signal<int>::create(m_queue);
    auto even = source->filter([](const int &v) { return v % 2 == 0; });
    auto context = std::make_shared<int>(10);
    // The limit is read from the context: 1, 2 and 4 are below 10 and pass, 11 does not.
    auto below = source->filter(context, nullptr, [](int &limit, const int &v) { return v < limit; });
    Recorder<int> evens, belows;
    even->onUpdate(evens.block());
    below->onUpdate(belows.block());
    for (int v : { 1, 2, 11, 4 })
        source->update(v);
    QTRY_COMPARE(evens.values(), (std::vector<int> { 2, 4 }));
    QTRY_COMPARE(belows.values(), (std::vector<int> { 1, 2, 4 }));
    context.reset();
    // 6 is below the limit and would pass if the context were alive. Seeing it in evens first
    // proves that the source did send it.
    source->update(6);
    QTRY_COMPARE(evens.values(), (std::vector<int> { 2, 4, 6 }));
    drain(m_queue);
    QCOMPARE(belows.values(), (std::vector<int> { 1, 2, 4 }));
}

// Selects the operator in the data rows: debounce, or throttle with one of its three policies for
// values that arrive during a window.
enum class Limiter { debounce, sendLast, sendFirst, none };

void tst_Signal::rateLimiters_data()
{
    QTest::addColumn<Limiter>("limiter");
    QTest::addColumn<std::vector<int>>("passed");
    // The rows assume the updates 1, 2, 3 within one window. The 1 passes at once; at the end
    // debounce and sendLast pass the 3, sendFirst passes the 2, and none drops both.
    QTest::newRow("debounce") << Limiter::debounce << std::vector<int> { 1, 3 };
    QTest::newRow("throttle sendLast") << Limiter::sendLast << std::vector<int> { 1, 3 };
    QTest::newRow("throttle sendFirst") << Limiter::sendFirst << std::vector<int> { 1, 2 };
    QTest::newRow("throttle none") << Limiter::none << std::vector<int> { 1 };
}

void tst_Signal::rateLimiters()
{
    QFETCH(Limiter, limiter);
    QFETCH(std::vector<int>, passed);
    // Must exist before the limiter is made, since a limiter stays with the schedule in force at
    // its creation.
    ManualWindows windows;
    auto source = Signal<int>::create(m_queue);
    std::shared_ptr<Signal<int>> limited;
    switch (limiter) {
    case Limiter::debounce:
        limited = source->debounce(0.5);
        break;
    case Limiter::sendLast:
        limited = source->throttle(0.5, AfterThrottling::sendLast);
        break;
    case Limiter::sendFirst:
        limited = source->throttle(0.5, AfterThrottling::sendFirst);
        break;
    case Limiter::none:
        limited = source->throttle(0.5, AfterThrottling::none);
        break;
    }
    // Limited signals have a queue of their own, not the one of their source, so the recorder
    // below asks for m_queue explicitly.
    QCOMPARE(limited->queue(), DispatchQueue::global(Platform::QoS::userInteractive));
    Recorder<int> seen;
    limited->onUpdate(m_queue, seen.block());
    for (int v : { 1, 2, 3 })
        source->update(v);
    // All three updates must have reached the limiter before the window is ended, or the 2 and 3
    // could fall into a later one.
    drain(m_queue);
    // The first value passes at once; the rest wait for the window to end.
    QTRY_COMPARE(seen.values(), std::vector<int> { 1 });
    QCOMPARE(windows.open(), 1u);
    // 0.5 seconds is 500000 microseconds.
    QCOMPARE(windows.lastInterval(), std::chrono::microseconds(500000));
    windows.endAll();
    QTRY_COMPARE(seen.values(), passed);
    // A window that passed a value opens another; it closes empty.
    windows.endAll();
    QCOMPARE(windows.open(), 0u);
    drain(m_queue);
    QCOMPARE(seen.values(), passed);
}

void tst_Signal::rateLimiterWindowWithoutValueCloses()
{
    ManualWindows windows;
    auto source = Signal<int>::create(m_queue);
    auto limited = source->throttle(1.0, AfterThrottling::sendLast);
    Recorder<int> seen;
    limited->onUpdate(m_queue, seen.block());
    // Opens a window with nothing following it, so ending the window has no value to send and no
    // reason to open another.
    source->update(1);
    QTRY_COMPARE(seen.values(), std::vector<int> { 1 });
    windows.endAll();
    QCOMPARE(windows.open(), 0u);
    // Closed again: the next value passes at once.
    source->update(2);
    QTRY_COMPARE(seen.values(), (std::vector<int> { 1, 2 }));
}

void tst_Signal::rateLimiterKeepsTheScheduleItWasMadeUnder()
{
    auto source = Signal<int>::create(m_queue);
    Recorder<int> seen;
    {
        // This schedule is in force just while the limiter is made and is gone before the first
        // value arrives.
        ManualWindows earlier;
        // No local variable holds the throttled signal, yet the 1 sent later still arrives, so the
        // subscription chain survives this statement.
        source->throttle(1.0, AfterThrottling::sendLast)->onUpdate(m_queue, seen.block());
    }
    ManualWindows windows;
    source->update(1);
    drain(m_queue);
    QTRY_COMPARE(seen.values(), std::vector<int> { 1 });
    QCOMPARE(windows.open(), 0u); // its window went to the schedule it was made under
}

void tst_Signal::dispatchTimeIntervalConversion()
{
    using std::chrono::microseconds;
    // Fractions of a microsecond are cut towards zero: 1.9 becomes 1 and -1.9 becomes -1. NaN
    // gives zero, and a value too large for the type is held at its maximum, as converting it
    // directly would be undefined behaviour.
    QCOMPARE(dispatchTimeInterval(1.0), microseconds(1000000));
    QCOMPARE(dispatchTimeInterval(0.0000019), microseconds(1));
    QCOMPARE(dispatchTimeInterval(-0.0000019), microseconds(-1));
    QCOMPARE(dispatchTimeInterval(std::numeric_limits<double>::quiet_NaN()), microseconds(0));
    QCOMPARE(dispatchTimeInterval(1e300), microseconds::max());
}

QTEST_GUILESS_MAIN(tst_Signal)
#include "tst_Signal.moc"
