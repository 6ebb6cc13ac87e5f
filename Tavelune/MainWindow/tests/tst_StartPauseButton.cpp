/*
 * Checks that the start button's icon and fill follow the timer, and that its clicks drive it. A
 * click goes through the view model, and the icon is then read back from the button. The tests
 * cover starting, pausing and resuming, stopping an expired session, and the fade between mode
 * colours.
 */
#include "PanelTestKit.h"

#include "Tavelune/MainWindow/StartPauseButton.h"

using namespace PanelTest;

class tst_StartPauseButton : public QObject
{
    Q_OBJECT
private slots:
    void pressesDriveTheTimer();
    void expiredPressStopsWithoutShowingPause();
    void modeSwitchCrossFadesTheFill();
};

void tst_StartPauseButton::pressesDriveTheTimer()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    StartPauseButton button(vm);
    button.resize(button.sizeHint());
    QCOMPARE(button.shownIcon(), QStringLiteral("play.fill"));

    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(vm.appState(), AppState::going);
    QCOMPARE(button.shownIcon(), QStringLiteral("pause.fill"));
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(vm.appState(), AppState::paused);
    QCOMPARE(button.shownIcon(), QStringLiteral("forward.frame.fill"));
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(button.shownIcon(), QStringLiteral("pause.fill"));
}

void tst_StartPauseButton::expiredPressStopsWithoutShowingPause()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    StartPauseButton button(vm);
    button.resize(button.sizeHint());
    vm.appState = AppState::going;
    Rig::settle();
    // One second past 25 minutes, 1501 in all, the session has run out and a press means stop.
    rig.tickAfter(25 * 60 + 1);
    Rig::settle();
    QCOMPARE(button.shownIcon(), QStringLiteral("stop.fill"));

    QStringList shown;
    // Notes the icon at each change the model announces. A pause icon that showed for a moment
    // during the stop would be missed by the checks on the final state.
    connect(&vm, &MainViewModel::objectWillChange, &button, [&] { shown << button.shownIcon(); });
    QTest::mouseClick(&button, Qt::LeftButton);
    Rig::settle();
    QCOMPARE(vm.appState(), AppState::idle);
    QCOMPARE(button.shownIcon(), QStringLiteral("play.fill"));
    QVERIFY(!shown.contains(QStringLiteral("pause.fill")));
}

void tst_StartPauseButton::modeSwitchCrossFadesTheFill()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    MoreUI::ManualAnimationClock animation;
    StartPauseButton button(vm);
    // Time in the fade now moves just by advance(), so a halfway colour can be caught.
    button.setAnimationClock(animation);
    const FocusPalette &palette = ThemeManager::shared().palette();
    QCOMPARE(button.fillColour().rgb(), palette.startButtonFocus.rgb());

    vm.breakModeEnabled = true;
    Rig::settle();
    QCOMPARE(button.shownIcon(), QStringLiteral("play.fill"));
    // 0.175 s falls inside the fade, where the fill matches neither end; the further second takes
    // it past the end.
    animation.advance(0.175);
    const QColor midway = button.fillColour();
    QVERIFY(midway != palette.startButtonFocus && midway != palette.startButtonBreak);
    animation.advance(1.0);
    QCOMPARE(button.fillColour().rgb(), palette.startButtonBreak.rgb());
}

QTEST_MAIN(tst_StartPauseButton)
#include "tst_StartPauseButton.moc"
