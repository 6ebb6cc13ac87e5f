/*
 * Drives a VolumeControl and its FlatSlider with synthetic mouse, key and accessibility input,
 * then compares the reported volumes, the overlay switches and the icons shown. Most tests build a
 * Rig, whose callbacks append to lists in call order. Its fake clock and manual animation clock
 * stand still until a test advances them, so delayed reports and fades can be checked at chosen
 * moments. Tests of the slider's own input build a bare FlatSlider instead. Tests that depend on
 * shortcuts or focus show a window and wait until it is active before sending keys.
 */
#include "LoFiPlayerKit/LoFiDefaults.h"
#include "LoFiPlayerKit/OverlayState.h"
#include "LoFiPlayerKit/Page/ControlButton.h"
#include "LoFiPlayerKit/Page/FlatSlider.h"
#include "LoFiPlayerKit/Page/VolumeControl.h"
#include "LoFiTestEnvironment.h"

#include <QAccessible>
#include <QLineEdit>
#include <QShortcut>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

using namespace LoFiPlayerKit;
using namespace std::chrono_literals;

namespace {

// The control is declared last so that it is destroyed first, while the overlay, the animation
// clock and the lists it refers to still exist. Both callbacks capture this, so a Rig has to stay
// where it was built.
struct Rig
{
    std::shared_ptr<LoFiTest::FakeLoFiClock> clock = std::make_shared<LoFiTest::FakeLoFiClock>();
    MoreUI::ManualAnimationClock animations;
    OverlayState overlay;
    QList<double> reports;
    QList<bool> overlaySwitches;
    std::unique_ptr<VolumeControl> control;

    explicit Rig(double value = 40)
    {
        // Runs before the control exists, so the test starts locked whatever was stored earlier,
        // and this change cannot land in overlaySwitches.
        overlay.setEnabled(false);
        control = std::make_unique<VolumeControl>(
            value, [this](double v) { reports << v; }, overlay, [this](bool on) { overlaySwitches << on; }, clock);
        control->setAnimationClock(animations);
        // No layout sizes the control here. The pixel positions used by the tests count on the
        // 128-pixel slider that sliderEnds checks.
        control->resize(control->sizeHint());
    }

    void tapSpeaker() { QTest::mouseClick(&control->speakerButton(), Qt::LeftButton); }
    QString speaker() const { return control->speakerButton().systemName(); }
    FlatSlider &slider() const { return control->slider(); }
    // Rounds to whole pixels, so a volume is only approximated: 60 on a 128-pixel bar is 76.8,
    // hence pixel 77, which reads back as about 60.2. Tests therefore allow a difference below 1
    // or read the reported value back.
    QPoint at(double volume) const { return QPoint(qRound(slider().width() * volume / 100), 14); }
};

} // namespace

// Runs under X: a focused line edit there takes Ctrl+U before the window's shortcut.
class tst_VolumeControl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void muteRestores_data();
    void muteRestores();
    void dragToSilenceThenUnmute();
    void pageValueWaitsForTheDrag();
    void sliderEnds_data();
    void sliderEnds();
    void releaseReportsTwiceUnlessRegrabbed();
    void sliderWithoutWidthTakesNoInput();
    void keysMoveTheSliderBeforeTheWindowsArrows();
    void sliderIsASliderToAssistiveTechnology();
    void lockSwitchesOverlay();
    void ctrlUStaysWithAFocusedTextField();
    void hintShakesOncePerChange();
};

void tst_VolumeControl::initTestCase()
{
    // Points QStandardPaths at test directories, away from the user's real ones, before any test
    // builds a control.
    QStandardPaths::setTestModeEnabled(true);
    LoFiTest::useProgramStringTables();
}

void tst_VolumeControl::muteRestores_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<QList<double>>("sliderReports");
    QTest::addColumn<QList<double>>("expected"); // from the two speaker taps
    QTest::newRow("35") << 35.0 << QList<double>() << QList<double> { 0, 35 };
    // A start of 0 does not count as muted, so the first tap still mutes and reports 0. The second
    // finds no audible volume to return to and falls back to 50.
    QTest::newRow("stored silence") << 0.0 << QList<double>() << QList<double> { 0, 50 };
    // On the 128-pixel bar 0.7 lands on pixel 1, about 0.78, and 0.3 on pixel 0. The slider thus
    // ends in silence with 0.78 as the last audible volume.
    QTest::newRow("quiet last") << 40.0 << QList<double> { 0.7, 0.3 } << QList<double> { 0, 1 };
}

void tst_VolumeControl::muteRestores()
{
    QFETCH(double, start);
    QFETCH(QList<double>, sliderReports);
    QFETCH(QList<double>, expected);
    Rig rig(start);
    QCOMPARE(rig.speaker(), "speaker"); // a stored 0 does not show muted
    for (double v : sliderReports) {
        QTest::mousePress(&rig.slider(), Qt::LeftButton, {}, rig.at(v));
        QTest::mouseRelease(&rig.slider(), Qt::LeftButton, {}, rig.at(v));
        // Lets the delayed report that follows a release go out before the next press, which would
        // cancel it.
        rig.clock->advance(1s);
    }
    if (!sliderReports.isEmpty()) {
        // A 128-point bar puts the pointer near, not exactly at, the wanted volume.
        QVERIFY(rig.control->isMuted());
        QVERIFY(rig.control->lastNonZero() <= 1);
        rig.tapSpeaker(); // unmute first
        // The remembered volume is about 0.78, yet unmuting reports 1: a quieter one is raised to
        // 1.
        QCOMPARE(rig.reports.last(), 1.0);
        return;
    }
    rig.tapSpeaker();
    QCOMPARE(rig.speaker(), "speaker.slash.fill");
    rig.tapSpeaker();
    QCOMPARE(rig.speaker(), "speaker");
    QCOMPARE(rig.reports, expected);
}

void tst_VolumeControl::dragToSilenceThenUnmute()
{
    Rig rig(40);
    QTest::mousePress(&rig.slider(), Qt::LeftButton, {}, rig.at(40));
    QTest::mouseMove(&rig.slider(), rig.at(20));
    // Taken from the report because of pixel rounding: 20 becomes pixel 26, about 20.3. Unmuting
    // must return to this point of the drag, not to the 40 it began from.
    const double lastAudible = rig.reports.last();
    QTest::mouseMove(&rig.slider(), QPoint(-5, 14));
    QTest::mouseRelease(&rig.slider(), Qt::LeftButton, {}, QPoint(-5, 14));
    QCOMPARE(rig.speaker(), "speaker.slash.fill");
    QCOMPARE(rig.reports.last(), 0.0);
    // The delayed report of 0 is out by now, so the last entry after the tap is the tap's own.
    rig.clock->advance(1s);
    rig.tapSpeaker();
    QCOMPARE(rig.reports.last(), lastAudible);
    QCOMPARE(rig.speaker(), "speaker");
}

// Values from the page must not pull the slider away during a drag or just after it. Here 10 and
// 12 arrive while the button is down and 14 arrives 240 ms after the release, and the value stays
// near 60. At 540 ms after the release, 30 is taken.
void tst_VolumeControl::pageValueWaitsForTheDrag()
{
    Rig rig(40);
    QTest::mousePress(&rig.slider(), Qt::LeftButton, {}, rig.at(60));
    rig.control->setValue(10);
    rig.clock->advance(200ms);
    rig.control->setValue(12);
    QVERIFY(std::abs(rig.control->localValue() - 60) < 1);
    QTest::mouseRelease(&rig.slider(), Qt::LeftButton, {}, rig.at(60));
    rig.clock->advance(240ms);
    rig.control->setValue(14); // 0.25 s after the release's report, not yet
    QVERIFY(std::abs(rig.control->localValue() - 60) < 1);
    rig.clock->advance(300ms);
    QVERIFY(!rig.control->dragging());
    rig.control->setValue(30);
    QCOMPARE(rig.control->localValue(), 30.0);
}

void tst_VolumeControl::sliderEnds_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<double>("volume");
    QTest::newRow("far left") << 0 << 0.0;
    // On a 128-pixel bar x 128 lies one past the last pixel and is the first to give 100; pixel
    // 127 would give about 99.2. Positions further out are clamped to the same ends.
    QTest::newRow("far right") << 128 << 100.0;
    QTest::newRow("beyond left") << -40 << 0.0;
    QTest::newRow("beyond right") << 400 << 100.0;
}

void tst_VolumeControl::sliderEnds()
{
    QFETCH(int, x);
    QFETCH(double, volume);
    Rig rig(40);
    QCOMPARE(rig.slider().width(), 128);
    QTest::mousePress(&rig.slider(), Qt::LeftButton, {}, QPoint(0, 14));
    QTest::mouseMove(&rig.slider(), QPoint(x, 14));
    QCOMPARE(rig.reports.last(), volume);
    QTest::mouseRelease(&rig.slider(), Qt::LeftButton, {}, QPoint(x, 14));
}

void tst_VolumeControl::releaseReportsTwiceUnlessRegrabbed()
{
    Rig rig(40);
    QTest::mousePress(&rig.slider(), Qt::LeftButton, {}, QPoint(64, 14));
    QTest::mouseRelease(&rig.slider(), Qt::LeftButton, {}, QPoint(64, 14));
    // One report comes from the press and one from the release. The third follows 120 ms later,
    // once the clock has moved.
    QCOMPARE(rig.reports, (QList<double> { 50, 50 }));
    rig.clock->advance(120ms);
    QCOMPARE(rig.reports, (QList<double> { 50, 50, 50 }));

    rig.reports.clear();
    QTest::mouseRelease(&rig.slider(), Qt::LeftButton, {}, QPoint(64, 14)); // no drag: nothing
    QTest::mousePress(&rig.slider(), Qt::LeftButton, {}, QPoint(32, 14));
    QTest::mouseRelease(&rig.slider(), Qt::LeftButton, {}, QPoint(32, 14));
    rig.clock->advance(60ms);
    // Pressing again 60 ms after the release drops the pending third 25. The 75 stands alone
    // because the button stays down, however far the clock moves.
    QTest::mousePress(&rig.slider(), Qt::LeftButton, {}, QPoint(96, 14));
    rig.clock->advance(200ms);
    QCOMPARE(rig.reports, (QList<double> { 25, 25, 75 }));
}

// With no width, turning a position into a volume would divide by zero and give NaN or infinity.
// Input must then report nothing and leave the value finite.
void tst_VolumeControl::sliderWithoutWidthTakesNoInput()
{
    OverlayState overlay;
    QList<double> reports;
    FlatSlider slider([&reports](double v) { reports << v; }, Qt::gray, Qt::white);
    slider.resize(0, 28);
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(0, 14));
    QTest::mouseMove(&slider, QPoint(3, 14));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(3, 14));
    QVERIFY(reports.isEmpty());
    QVERIFY(std::isfinite(slider.value()));
}

void tst_VolumeControl::keysMoveTheSliderBeforeTheWindowsArrows()
{
    QWidget window;
    QList<double> reports;
    auto *slider = new FlatSlider([&reports](double v) { reports << v; }, Qt::gray, Qt::white, LoFiClock::system(),
        &window);
    slider->setGeometry(0, 0, 120, 28);
    // Setting the value from code does not report; the first entry below is the 55 from the Right
    // key.
    slider->setValue(50);
    int timerSteps = 0;
    // A window-wide shortcut on the same key competes with the slider. Qt lets the focused widget
    // claim a key before shortcuts are matched, and timerSteps staying at 0 shows that the slider
    // does so.
    new QShortcut(QKeySequence(Qt::Key_Right), &window, [&timerSteps] { ++timerSteps; });
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(slider->focusPolicy(), Qt::TabFocus);
    slider->setFocus(Qt::TabFocusReason);
    QTest::keyClick(slider, Qt::Key_Right);
    QTest::keyClick(slider, Qt::Key_Down);
    QTest::keyClick(slider, Qt::Key_Down);
    QTest::keyClick(slider, Qt::Key_End);
    // From 50, Right adds 5, each Down takes 5 away, and End jumps to 100.
    QCOMPARE(reports, (QList<double> { 55, 50, 45, 100 }));
    QCOMPARE(timerSteps, 0);
}

void tst_VolumeControl::sliderIsASliderToAssistiveTechnology()
{
    QList<double> reports;
    FlatSlider slider([&reports](double v) { reports << v; }, Qt::gray, Qt::white);
    slider.resize(120, 28);
    slider.setValue(40);
    QAccessibleInterface *volume = QAccessible::queryAccessibleInterface(&slider);
    QVERIFY(volume);
    QCOMPARE(volume->role(), QAccessible::Slider);
    QVERIFY(!volume->text(QAccessible::Name).isEmpty());
    QAccessibleValueInterface *value = volume->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toDouble(), 40.0);
    QCOMPARE(value->minimumValue().toDouble(), 0.0);
    QCOMPARE(value->maximumValue().toDouble(), 100.0);
    QCOMPARE(value->minimumStepSize().toDouble(), FlatSlider::keyStep);
    // A value set through the accessibility interface is reported like user input, unlike
    // setValue(40) above, and 250 is clamped to 100.
    value->setCurrentValue(70);
    value->setCurrentValue(250);
    QCOMPARE(reports, (QList<double> { 70, 100 }));
    QCOMPARE(value->currentValue().toDouble(), 100.0);
}

void tst_VolumeControl::lockSwitchesOverlay()
{
    Rig rig;
    ControlButton &lock = rig.control->lockButton();
    QCOMPARE(lock.systemName(), "lock.fill");
    QCOMPARE(lock.toolTip(), "YouTube UI: Off (Ctrl+U)");
    QTest::mouseClick(&lock, Qt::LeftButton);
    QVERIFY(rig.overlay.enabled());
    QCOMPARE(LoFiPlayerKit::lofiDefaults().boolValue(OverlayState::enabledKey), true);
    QCOMPARE(rig.overlaySwitches, QList<bool> { true });
    QCOMPARE(lock.systemName(), "lock.open.fill");
    QCOMPARE(lock.toolTip(), "YouTube UI: On (Ctrl+U)");
    // The lock's icon and tooltip follow the overlay's state, not just its own clicks.
    rig.overlay.setEnabled(false); // whoever changes it
    QCOMPARE(lock.systemName(), "lock.fill");
    QCOMPARE(lock.toolTip(), "YouTube UI: Off (Ctrl+U)");
}

void tst_VolumeControl::ctrlUStaysWithAFocusedTextField()
{
    Rig rig;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *field = new QLineEdit(QStringLiteral("typed"));
    layout->addWidget(field);
    layout->addWidget(rig.control.get());
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // Focus is on the control, away from the text field, so the window-level shortcut gets the
    // key.
    rig.control->setFocus();
    QTest::keyClick(&window, Qt::Key_U, Qt::ControlModifier);
    QCOMPARE(rig.overlaySwitches, QList<bool> { true });

    field->setFocus();
    QTest::keyClick(field, Qt::Key_U, Qt::ControlModifier);
    QCOMPARE(rig.overlaySwitches, QList<bool> { true });
    QVERIFY(field->text().isEmpty()); // the field's own Ctrl+U cleared it
    // The layout made the window the control's parent, but rig owns it too. The window is
    // destroyed before rig and would delete the control, which the unique_ptr would then delete
    // again, so the control is detached first.
    layout->removeWidget(rig.control.get());
    rig.control->setParent(nullptr);
}

void tst_VolumeControl::hintShakesOncePerChange()
{
    Rig rig;
    QCOMPARE(rig.control->shakePhase(), 0.0);
    rig.overlay.setHintUnlockCount(1);
    rig.overlay.setHintUnlockCount(2);
    // The phase grows by 1 with each change of the count and is already 2 before the animation
    // clock moves. The highlight, in contrast, follows that clock: nearly full after 0.2, gone
    // after another 2.0.
    QCOMPARE(rig.control->shakePhase(), 2.0);
    rig.animations.advance(0.2);
    QVERIFY(rig.control->lockHighlight() > 0.99);
    rig.animations.advance(2.0);
    QCOMPARE(rig.control->lockHighlight(), 0.0);
    QCOMPARE(rig.control->lockButton().pos().x(), 2); // at rest again, in the middle of its room
}

QTEST_MAIN(tst_VolumeControl)
#include "tst_VolumeControl.moc"
