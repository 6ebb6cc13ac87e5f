/*
 * Checks signals joined by a pool: nothing is sent until every input has a value, and from then on
 * an update to one input sends a tuple with the latest of the others. Inputs may be signals or
 * published properties. Deliveries are asynchronous, so results are polled with the QTRY macros
 * instead of being read at once.
 */
#include "FlowTestHelpers.h"
#include "Vodoziriru/Flow/Pool.h"

#include <QTest>

using namespace Vodoziriru;
using namespace Vodoziriru::Flow;
using Platform::DispatchQueue;

namespace {
using Pair = std::tuple<int, QString>;
using Triple = std::tuple<int, QString, bool>;
} // namespace

class tst_CombineLatest : public QObject
{
    Q_OBJECT
private slots:
    void waitsForEveryInputThenSendsEachUpdate();
    void inputsHoldingValuesSendAtOnce();
    void publishedProperties();
    void releasedWithItsPool();
};

void tst_CombineLatest::waitsForEveryInputThenSendsEachUpdate()
{
    auto pool = Pool::create(DispatchQueue::global());
    auto a = Signal<int>::create(DispatchQueue::global());
    auto b = Signal<QString>::create(DispatchQueue::global());
    const auto out = pool->combineLatest(a, b);
    const auto queue = DispatchQueue::makeSerial("tst.combineLatest");
    // Subscribed before the first update, on a serial queue, so that tuples are recorded in the
    // order they are sent.
    Recorder<Pair> seen;
    out->onUpdate(queue, seen.block());

    // With b still empty, 1 and 2 are overwritten and never sent. "x" then gives (3, "x"), 4 gives
    // (4, "x") and "y" gives (4, "y").
    for (int v : { 1, 2, 3 })
        a->update(v);
    b->update("x");
    a->update(4);
    b->update("y");
    // The joiner handles inputs in order, so a tuple sent too early would come
    // before the last one here.
    QTRY_COMPARE(seen.size(), 3u);
    QCOMPARE(seen.values(), (std::vector<Pair> { { 3, "x" }, { 4, "x" }, { 4, "y" } }));
}

void tst_CombineLatest::inputsHoldingValuesSendAtOnce()
{
    auto pool = Pool::create(DispatchQueue::global());
    auto a = Signal<int>::create(DispatchQueue::global(), 1);
    auto b = Signal<QString>::create(DispatchQueue::global(), QString("one"));
    auto c = Signal<bool>::create(DispatchQueue::global(), true);
    const auto out = pool->combineLatest(a, b, c);
    // No update has been made at this point: the starting values alone must produce the first
    // tuple.
    QTRY_COMPARE(out->currentValue(), std::optional(Triple { 1, "one", true }));
    c->update(false);
    QTRY_COMPARE(out->currentValue(), std::optional(Triple { 1, "one", false }));
}

void tst_CombineLatest::publishedProperties()
{
    auto pool = Pool::create(DispatchQueue::global());
    Published<int> minutes(nullptr, 25);
    Published<QString> sound(nullptr, "rain");
    Published<bool> muted(nullptr, false);
    // Both joins read the same properties, so the single assignment to minutes below must reach
    // each of them.
    const auto pair = pool->combineLatest(minutes, sound);
    const auto triple = pool->combineLatest(minutes, sound, muted);
    QTRY_COMPARE(pair->currentValue(), std::optional(Pair { 25, "rain" }));
    QTRY_COMPARE(triple->currentValue(), std::optional(Triple { 25, "rain", false }));
    minutes = 50;
    QTRY_COMPARE(pair->currentValue(), std::optional(Pair { 50, "rain" }));
    QTRY_COMPARE(triple->currentValue(), std::optional(Triple { 50, "rain", false }));
}

void tst_CombineLatest::releasedWithItsPool()
{
    auto pool = Pool::create(DispatchQueue::global());
    auto a = Signal<int>::create(DispatchQueue::global(), 1);
    auto b = Signal<QString>::create(DispatchQueue::global(), QString("x"));
    // Held weakly so that the test doesn't keep the joined signal alive. The pool must do that, or
    // lock() on the next line would give null.
    std::weak_ptr<Signal<Pair>> out = pool->combineLatest(a, b);
    QTRY_COMPARE(out.lock()->currentValue(), std::optional(Pair { 1, "x" }));
    pool.reset();
    // The inputs hold the joiner only weakly: it lives on only while a delivery
    // to it is still running.
    QTRY_VERIFY(out.expired());
    // Updating an input must still work once its joiner is gone.
    a->update(2);
}

QTEST_GUILESS_MAIN(tst_CombineLatest)
#include "tst_CombineLatest.moc"
