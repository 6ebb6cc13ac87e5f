/*
 * Sends synthetic mouse and hover events to a ControlButton and reads back its tap count, plate
 * outline, symbol scale, spin and nudge. Tests get their buttons from Rig::make(), which wires
 * them to a shared tap counter and two hand-moved clocks. Most values are read straight after the
 * event; a test moves the clocks only where the outcome depends on time.
 */
#include "LoFiPlayerKit/Page/ControlButton.h"
#include "LoFiTestEnvironment.h"

#include <QEnterEvent>
#include <QTest>

using namespace LoFiPlayerKit;
using namespace std::chrono_literals;

namespace {

// The tap callback captures the rig, so the rig must outlive its buttons. Tests declare it first,
// and locals are destroyed in reverse order.
struct Rig
{
    std::shared_ptr<LoFiTest::FakeLoFiClock> clock = std::make_shared<LoFiTest::FakeLoFiClock>();
    MoreUI::ManualAnimationClock animations;
    int taps = 0;

    std::unique_ptr<ControlButton> make(const QString &name, bool spinOnTap = false, bool spinner = false)
    {
        auto button = std::make_unique<ControlButton>(
            name, [this] { ++taps; }, 30, 26, 4, 15, false, spinOnTap, spinner);
        button->setClocks(clock, animations);
        return button;
    }

    // Moves both clocks; animations settle well within a second.
    void advance(std::chrono::milliseconds by)
    {
        // Delayed work runs before the animations move, so an animation it starts still gets the
        // full step. The animation clock counts seconds: 30ms becomes 0.03.
        clock->advance(by);
        animations.advance(by.count() / 1000.0);
    }
};

// Delivered straight to the widget, so hovering depends neither on the real pointer nor on a
// visible window.
void hover(QWidget &w, bool in)
{
    if (in) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(&w, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&w, &leave);
    }
}

} // namespace

class tst_ControlButton : public QObject
{
    Q_OBJECT
private slots:
    void effectFollowsName_data();
    void effectFollowsName();
    void spinAddsATurnPerTap();
    void spinnerStaysTappable();
    void hoverAndPressPlate();
    void quickRepressStillEndsCentred();
    void dimmedStaysEnabled();
};

void tst_ControlButton::effectFollowsName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<ControlPressEffect>("effect");
    QTest::newRow("previous") << "backward.fill" << ControlPressEffect::wiggleLeft;
    QTest::newRow("next") << "forward.fill" << ControlPressEffect::wiggleRight;
    QTest::newRow("play") << "play.fill" << ControlPressEffect::bounce;
    QTest::newRow("dice") << "dice" << ControlPressEffect::bounce;
    QTest::newRow("playlist") << "list.bullet" << ControlPressEffect::bounce;
    // The name is matched whole: without ".fill" this one falls back to the bounce.
    QTest::newRow("near miss") << "forward" << ControlPressEffect::bounce;
}

void tst_ControlButton::effectFollowsName()
{
    QFETCH(QString, name);
    QFETCH(ControlPressEffect, effect);
    Rig rig;
    QCOMPARE(rig.make(name)->effect(), effect);
}

void tst_ControlButton::spinAddsATurnPerTap()
{
    Rig rig;
    auto dice = rig.make("dice", true);
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(dice.get(), Qt::LeftButton, {}, QPoint(2, 2)); // a corner of the hit area
    QCOMPARE(rig.taps, 3);
    // Three taps of 360 degrees. No clock has moved, so each tap adds to the goal and not to a
    // half-finished turn.
    QCOMPARE(dice->spinAngle(), 1080.0);
    auto plain = rig.make("play.fill");
    QTest::mouseClick(plain.get(), Qt::LeftButton);
    QCOMPARE(plain->spinAngle(), 0.0);
}

void tst_ControlButton::spinnerStaysTappable()
{
    Rig rig;
    auto button = rig.make("play.fill", false, true);
    QVERIFY(button->showsSpinner());
    hover(*button, true);
    QCOMPARE(button->plateOutlineWidth(), 1.0);
    QTest::mouseClick(button.get(), Qt::LeftButton);
    QCOMPARE(rig.taps, 1);
    button->setShowsSpinner(false);
    // Only checks that painting works once the spinner is gone; the picture itself is not
    // compared.
    QVERIFY(!button->grab().isNull());
}

void tst_ControlButton::hoverAndPressPlate()
{
    Rig rig;
    auto button = rig.make("play.fill");
    QCOMPARE(button->plateOutlineWidth(), 0.0);
    hover(*button, true);
    QCOMPARE(button->plateOutlineWidth(), 1.0);
    QCOMPARE(button->symbolScaleTarget(), 0.98);
    QTest::mousePress(button.get(), Qt::LeftButton);
    QCOMPARE(button->plateOutlineWidth(), 1.5);
    QCOMPARE(button->symbolScaleTarget(), 0.94);
    QTest::mouseRelease(button.get(), Qt::LeftButton);
    hover(*button, false);
    QCOMPARE(button->plateOutlineWidth(), 0.0);
    QCOMPARE(button->symbolScaleTarget(), 1.0);
}

// The second press comes 30ms after the first release, while the symbol is still flicked to the
// other side. Work left over from the first press must not keep the second from ending at the
// centre.
void tst_ControlButton::quickRepressStillEndsCentred()
{
    Rig rig;
    auto previous = rig.make("backward.fill");
    QTest::mousePress(previous.get(), Qt::LeftButton);
    QCOMPARE(previous->nudgeTarget(), -ControlButton::nudgeAmplitude);
    QTest::mouseRelease(previous.get(), Qt::LeftButton);
    QCOMPARE(previous->nudgeTarget(), ControlButton::nudgeAmplitude); // the flick to the other side
    rig.advance(30ms);
    QTest::mousePress(previous.get(), Qt::LeftButton);
    QTest::mouseRelease(previous.get(), Qt::LeftButton);
    rig.advance(1000ms);
    QCOMPARE(previous->nudgeTarget(), 0.0);
    // The target is exact, but the animated offset only approaches it, hence the tolerance.
    QVERIFY(std::abs(previous->nudgeOffset()) < 0.01);
    QCOMPARE(previous->symbolScaleTarget(), 1.0); // wiggling symbols never scale
}

void tst_ControlButton::dimmedStaysEnabled()
{
    Rig rig;
    // Built directly because make() fixes the dimmed argument at false.
    ControlButton button("play.fill", [&rig] { ++rig.taps; }, 28, 26, 4, 15, true);
    QVERIFY(button.dimmed());
    QVERIFY(button.isEnabled());
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(rig.taps, 1);
}

QTEST_MAIN(tst_ControlButton)
#include "tst_ControlButton.moc"
