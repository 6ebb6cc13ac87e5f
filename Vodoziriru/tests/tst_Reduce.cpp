/*
 * Checks a reducer that folds each update into an accumulator, publishes the accumulators in order
 * and completes a future with the value held at that moment. The tests fold numbers into a growing
 * list, so a lost, repeated or swapped update shows in the outcome.
 */
#include "FlowTestHelpers.h"
#include "Vodoziriru/Flow/Reduce.h"

#include <QTest>

using namespace Vodoziriru;
using namespace Vodoziriru::Flow;
using Platform::DispatchQueue;

namespace {
using List = std::vector<int>;

// Each step extends a copy, so lists published earlier keep their contents.
std::shared_ptr<Reduce<List, int>> appending()
{
    return Reduce<List, int>::create({}, [](const List &acc, const int &v) {
        auto next = acc;
        next.push_back(v);
        return next;
    });
}
} // namespace

class tst_Reduce : public QObject
{
    Q_OBJECT
private slots:
    void publishesEveryAccumulator();
    void completionKeepsItsValue();
};

void tst_Reduce::publishesEveryAccumulator()
{
    auto reduce = appending();
    const auto queue = DispatchQueue::makeSerial("tst.reduce");
    Recorder<List> seen;
    reduce->accumulatorSignal()->onUpdate(queue, seen.block());
    drain(queue);
    QCOMPARE(seen.values(), std::vector<List> { List {} }); // the initial accumulator is replayed

    for (int v : { 1, 2, 3 })
        reduce->update(v);
    // An update is folded in before it returns; only the observer, on its own queue, has to be
    // drained.
    QCOMPARE(reduce->accumulator(), (List { 1, 2, 3 }));
    drain(queue);
    QCOMPARE(seen.values(), (std::vector<List> { {}, { 1 }, { 1, 2 }, { 1, 2, 3 } }));
}

void tst_Reduce::completionKeepsItsValue()
{
    auto reduce = appending();
    for (int v : { 1, 2, 3 })
        reduce->update(v);
    QVERIFY(!reduce->completed()->result()); // nothing completes it but complete()

    reduce->complete();
    QCOMPARE(reduce->completed()->wait().value(), (List { 1, 2, 3 }));
    // Completion does not stop the folding: 4 still joins the accumulator, while the second
    // complete() leaves the future at 1, 2, 3.
    reduce->update(4);
    reduce->complete();
    QCOMPARE(reduce->accumulator(), (List { 1, 2, 3, 4 }));
    QCOMPARE(reduce->completed()->wait().value(), (List { 1, 2, 3 }));

    Recorder<List> late;
    // An observer added after completion still gets the stored value.
    reduce->completed()->onSuccess(nullptr, late.block());
    QTRY_COMPARE(late.values(), std::vector<List> { (List { 1, 2, 3 }) });
}

QTEST_GUILESS_MAIN(tst_Reduce)
#include "tst_Reduce.moc"
