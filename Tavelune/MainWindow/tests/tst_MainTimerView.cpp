/*
 * Drives the countdown view with a view model from a Rig and checks its title key, figures,
 * colours, pulse and repainted area. The view is built on the view model, its countdown timer and
 * the Rig's visibility, so each test changes those and reads the result off the view. A change of
 * appState is followed by Rig::settle() before the view is read. The pulse runs on an animation
 * clock of its own, apart from the Rig's ticks.
 */
#include "PanelTestKit.h"

#include "Tavelune/MainWindow/MainTimerView.h"

using namespace PanelTest;

class tst_MainTimerView : public QObject
{
    Q_OBJECT
private slots:
    void titleByStateAndMode_data();
    void titleByStateAndMode();
    void figuresAndTheirColours();
    void pulsesOnlyWhilePausedInSight();
    void repaintsOnlyTheChangedDigits();
};

// Four states crossed with the two modes; the key is compared as an exact string.
void tst_MainTimerView::titleByStateAndMode_data()
{
    QTest::addColumn<AppState>("state");
    QTest::addColumn<bool>("breakMode");
    QTest::addColumn<QString>("key");
    QTest::newRow("idle focus") << AppState::idle << false << QStringLiteral("idle_focus_title");
    QTest::newRow("idle break") << AppState::idle << true << QStringLiteral("idle_break_title");
    QTest::newRow("going focus") << AppState::going << false << QStringLiteral("ongoing_focus_title");
    QTest::newRow("going break") << AppState::going << true << QStringLiteral("ongoing_break_title");
    QTest::newRow("paused focus") << AppState::paused << false << QStringLiteral("paused_foucus_title");
    QTest::newRow("paused break") << AppState::paused << true << QStringLiteral("paused_break_title");
    QTest::newRow("expired focus") << AppState::timeExpired << false
                                   << QStringLiteral("expired_foucus_title");
    QTest::newRow("expired break") << AppState::timeExpired << true << QStringLiteral("expired_break_title");
}

void tst_MainTimerView::titleByStateAndMode()
{
    QFETCH(AppState, state);
    QFETCH(bool, breakMode);
    QFETCH(QString, key);
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    MainTimerView view(vm, vm.cdTimer(), rig.visibility);
    // The mode goes in and settles first, so the state is the last change the title has to follow.
    vm.breakModeEnabled = breakMode;
    Rig::settle();
    vm.appState = state;
    Rig::settle();
    QCOMPARE(view.titleKey(), key);
}

void tst_MainTimerView::figuresAndTheirColours()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    MainTimerView view(vm, vm.cdTimer(), rig.visibility);
    view.resize(view.sizeHint());
    const FocusPalette &palette = ThemeManager::shared().palette();
    QCOMPARE(view.minutesText(), QStringLiteral("25"));
    QCOMPARE(view.secondsText(), QStringLiteral("00"));
    QVERIFY(showsColour(render(view), view.minutesRect().toRect(), palette.textPrimary));
    // Three digits need more room than the two the view was sized for: the hint grows, while the
    // width stays until the view is resized.
    vm.applyPickedMinutes(125);
    QCOMPARE(view.minutesText(), QStringLiteral("125"));
    QVERIFY(view.sizeHint().width() > view.width());
    vm.applyPickedMinutes(25);

    rig.visibility.isVisible = true;
    vm.appState = AppState::going;
    Rig::settle();
    // 1565 s on a 1500 s countdown leaves 65 s of overtime, shown as 01 and 05.
    rig.tickAfter(25 * 60 + 65);
    Rig::settle();
    QCOMPARE(vm.appState(), AppState::timeExpired);
    QCOMPARE(view.minutesText(), QStringLiteral("01")); // overtime, counted up
    QCOMPARE(view.secondsText(), QStringLiteral("05"));
    const QImage expired = render(view);
    QVERIFY(showsColour(expired, view.secondsRect().toRect(), palette.overtime));
    QVERIFY(!showsColour(expired, view.secondsRect().toRect(), palette.textPrimary));
}

void tst_MainTimerView::pulsesOnlyWhilePausedInSight()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    MoreUI::ManualAnimationClock animation;
    MainTimerView view(vm, vm.cdTimer(), rig.visibility);
    view.setAnimationClock(animation);
    vm.appState = AppState::paused;
    Rig::settle();
    QVERIFY(!view.pulses()); // hidden

    rig.visibility.isVisible = true;
    QVERIFY(view.pulses());
    // Half a pulse takes 0.7 s: the opacity falls from 1.0 to 0.2 and climbs back in the next 0.7
    // s. Another 0.35 s stops partway down, where no digit has the full text colour.
    animation.advance(0.7);
    QVERIFY(std::abs(view.opacity() - 0.2) < 1e-3);
    animation.advance(0.7);
    QVERIFY(std::abs(view.opacity() - 1.0) < 1e-3);
    animation.advance(0.35);
    view.resize(view.sizeHint());
    const QImage faded = render(view);
    QVERIFY(!showsColour(faded, view.minutesRect().toRect(), ThemeManager::shared().palette().textPrimary));

    vm.appState = AppState::going;
    Rig::settle();
    QVERIFY(!view.pulses());
    // Leaving the pause in mid-fade has to restore full opacity, or the running digits would stay
    // dim.
    QCOMPARE(view.opacity(), 1.0);
}

void tst_MainTimerView::repaintsOnlyTheChangedDigits()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    MainTimerView view(vm, vm.cdTimer(), rig.visibility);
    view.resize(view.sizeHint());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    rig.visibility.isVisible = true;
    vm.appState = AppState::going;
    Rig::settle();
    // Puts the time between two whole seconds: 1499.7 s left shows 25'00, and so does 1499.6 s
    // after the next 0.1 s.
    rig.tickAfter(0.3);
    Rig::settle();
    PaintRecorder painted(view);

    rig.tickAfter(0.1); // nothing shown changes
    QCoreApplication::processEvents();
    QVERIFY(painted.take().isEmpty());

    rig.tickAfter(1.0); // 24'59: both figures change
    QCoreApplication::processEvents();
    rig.tickAfter(1.0); // 24'58: the seconds only
    QCoreApplication::processEvents();
    const QImage before = render(view);
    // Emptied after the snapshot, so that what is taken next belongs to the step from 24'58 to
    // 24'57 alone.
    painted.take();
    rig.tickAfter(1.0);
    QCoreApplication::processEvents();
    const QRegion region = painted.take();
    QVERIFY(!region.isEmpty());
    QVERIFY(view.secondsRect().toAlignedRect().contains(region.boundingRect()));
    // The digits' ink, not the line's height: the header's edge over its top is left alone.
    QVERIFY(region.boundingRect().top() > view.secondsRect().toAlignedRect().top() + 2);
    // The texts the repaint leaves out have no ink there.
    QCOMPARE(repainted(view, before, region.boundingRect()), render(view));
}

// The class with Q_OBJECT lives in this .cpp, so its moc output has to be included below it.
QTEST_MAIN(tst_MainTimerView)
#include "tst_MainTimerView.moc"
