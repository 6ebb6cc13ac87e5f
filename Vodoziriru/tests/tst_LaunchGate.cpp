/*
 * Exercises LaunchGate through its static calls: work passed to whenOpen runs at once while the
 * gate is open, and waits in order between hold and open. Both tests act on the same gate state,
 * so the second one leaves the gate open again at its end.
 */
#include "Vodoziriru/Flow/LaunchGate.h"

#include <QTest>

using Vodoziriru::Flow::LaunchGate;

class tst_LaunchGate : public QObject
{
    Q_OBJECT
private slots:
    void anOpenGateRunsWorkAtOnce();
    void aHeldGateRunsWorkInOrderWhenItOpens();
};

void tst_LaunchGate::anOpenGateRunsWorkAtOnce()
{
    QVERIFY(LaunchGate::isOpen());
    int runs = 0;
    LaunchGate::whenOpen([&] { ++runs; });
    QCOMPARE(runs, 1);
    LaunchGate::open(); // not held: nothing to do
    QCOMPARE(runs, 1);
}

void tst_LaunchGate::aHeldGateRunsWorkInOrderWhenItOpens()
{
    LaunchGate::hold();
    QVERIFY(!LaunchGate::isOpen());
    QStringList order;
    LaunchGate::whenOpen([&] {
        order << QStringLiteral("first");
        // Handed over while the gate opens: it is open by then.
        LaunchGate::whenOpen([&] { order << QStringLiteral("from the first"); });
    });
    LaunchGate::whenOpen([&] { order << QStringLiteral("second"); });
    QVERIFY(order.isEmpty());
    LaunchGate::open();
    // "from the first" lands before "second" because the nested call runs inline instead of
    // joining the end of the queue.
    QCOMPARE(order, (QStringList { "first", "from the first", "second" }));
    QVERIFY(LaunchGate::isOpen());
    // Opening again must not replay work that already ran, so the count stays at 3.
    LaunchGate::open();
    QCOMPARE(order.size(), 3);
}

QTEST_GUILESS_MAIN(tst_LaunchGate)
#include "tst_LaunchGate.moc"
