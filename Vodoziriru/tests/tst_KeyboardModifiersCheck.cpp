/*
 * Checks how held keyboard modifiers are matched against a list, either all of them together or
 * exactly one of several. The tables give the held keys as an `int`, which the tests turn back
 * into flags. A last test calls the haptic feedback and reads the live keyboard state.
 */
#include "Vodoziriru/System/KavHaptic.h"
#include "Vodoziriru/System/KeyboardModifiers+Check.h"

#include <QTest>

using namespace Vodoziriru;

using Modifiers = QList<Qt::KeyboardModifiers>;

class tst_KeyboardModifiersCheck : public QObject
{
    Q_OBJECT
private slots:
    void checkEquals_data();
    void checkEquals();
    void checkOneOf_data();
    void checkOneOf();
    void hapticsReturnAtOnce();
};

void tst_KeyboardModifiersCheck::checkEquals_data()
{
    QTest::addColumn<int>("held");
    QTest::addColumn<Modifiers>("equals");
    QTest::addColumn<bool>("result");
    const Qt::KeyboardModifiers commandShift = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::newRow("command shift, both listed")
        << int(commandShift) << Modifiers { Qt::ControlModifier, Qt::ShiftModifier } << true;
    // The match is exact: a held modifier missing from the list makes it fail.
    QTest::newRow("command shift, command listed")
        << int(commandShift) << Modifiers { Qt::ControlModifier } << false;
    QTest::newRow("nothing, empty list") << int(Qt::NoModifier) << Modifiers {} << true;
    QTest::newRow("keypad flag ignored")
        << int(Qt::KeypadModifier | Qt::AltModifier) << Modifiers { Qt::AltModifier } << true;
    // The bits are equal here, yet the result is false: an entry must be a single modifier, so
    // or-ing the list together would not do.
    QTest::newRow("combined entry matches nothing")
        << int(commandShift) << Modifiers { commandShift } << false;
    QTest::newRow("listed but not held")
        << int(Qt::MetaModifier) << Modifiers { Qt::ControlModifier } << false;
}

void tst_KeyboardModifiersCheck::checkEquals()
{
    QFETCH(int, held);
    QFETCH(Modifiers, equals);
    QFETCH(bool, result);
    // The namespace is needed, as the test method of the same name hides the function.
    QCOMPARE(Vodoziriru::checkEquals(Qt::KeyboardModifiers(held), equals), result);
    if (equals.size() == 1)
        QCOMPARE(Vodoziriru::checkEquals(Qt::KeyboardModifiers(held), equals.front()), result);
}

void tst_KeyboardModifiersCheck::checkOneOf_data()
{
    QTest::addColumn<int>("held");
    QTest::addColumn<bool>("result");
    QTest::newRow("only option") << int(Qt::AltModifier) << true;
    // Both are allowed, but only one may be held.
    QTest::newRow("option and command") << int(Qt::AltModifier | Qt::ControlModifier) << false;
    QTest::newRow("nothing") << int(Qt::NoModifier) << false;
}

void tst_KeyboardModifiersCheck::checkOneOf()
{
    QFETCH(int, held);
    QFETCH(bool, result);
    QCOMPARE(Vodoziriru::checkOneOf(Qt::KeyboardModifiers(held), { Qt::ControlModifier, Qt::AltModifier }),
        result);
    // An empty list never matches, even with nothing held, where `checkEquals` returns true.
    QVERIFY(!Vodoziriru::checkOneOf(Qt::KeyboardModifiers(held), {}));
}

void tst_KeyboardModifiersCheck::hapticsReturnAtOnce()
{
    KavHaptic::vibrate(FeedbackPattern::generic);
    // Expects that no modifier key is down while the test runs.
    QCOMPARE(heldModifiers(), Qt::KeyboardModifiers(Qt::NoModifier));
}

QTEST_MAIN(tst_KeyboardModifiersCheck)
#include "tst_KeyboardModifiersCheck.moc"
