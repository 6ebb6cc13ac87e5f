/*
 * Drives a view model through user picks and countdown states and checks which bottom page is
 * open, which is remembered and which is stored. A test seeds ConfigFile fields before
 * makeViewModel, then assigns showBottomPanel or appState and reads the result back from the view
 * model and ConfigFile::stored(). Tests that look for a newly stored page hold an OutsideHarness,
 * because the view model's own writes are otherwise skipped; ConfigFile::setField takes effect
 * either way.
 */
#include "Tavelune/Timer/tests/TimerTestEnvironment.h"

#include "LoFiPlayerKit/LoFiTransport.h"

#include <QTest>

using namespace TimerTest;

namespace {

// Lets the settings writes through: they are skipped under the test harness.
struct OutsideHarness
{
    // The initializer reads the variable before the body removes it; the other order would leave
    // nothing to restore.
    OutsideHarness()
        : saved(qgetenv("XCTestConfigurationFilePath"))
    {
        qunsetenv("XCTestConfigurationFilePath");
    }
    ~OutsideHarness() { qputenv("XCTestConfigurationFilePath", saved); }
    QByteArray saved;
};

} // namespace

class tst_BottomPanel : public QObject
{
    Q_OBJECT
private slots:
    void userChoiceIsStoredAndTellsThePages();
    void settingsAreNotWrittenUnderTheHarness();
    void timerRuleHidesAndReopens_data();
    void timerRuleHidesAndReopens();
    void userPickDuringCountdownCancelsTheReopen();
    void launchRestore();
    void unknownStoredPageKeepsTheDefault();
};

void tst_BottomPanel::userChoiceIsStoredAndTellsThePages()
{
    Rig rig;
    OutsideHarness outside;
    // The record's default page is lofi, so none is stored first; the stats page found in the
    // store below can then come only from the assignment.
    ConfigFile::setField(&ConfigFile::bottomPanelPage, BottomPanel::none);
    MainViewModel &vm = rig.makeViewModel();
    QVERIFY(!vm.showsPagerPanel());

    vm.showBottomPanel = BottomPanel::stats;
    QVERIFY(ConfigFile::stored().bottomPanelPage == BottomPanel::stats);
    QVERIFY(rig.statsPanel->pageIsVisible());
    QVERIFY(!vm.lofiTransport().pageIsVisible());
    QVERIFY(vm.showsPagerPanel());
    QVERIFY(!vm.panelSetByAutomation());

    int pageShows = 0;
    vm.lofiTransport().onPageVisible = [&pageShows] { ++pageShows; };
    vm.showBottomPanel = BottomPanel::lofi;
    vm.showBottomPanel = BottomPanel::lofi; // the same page again: no second page-visible run
    QCOMPARE(pageShows, 1);
    QVERIFY(!rig.statsPanel->pageIsVisible());

    // Closing the panel stores none, yet the last open page stays lofi in memory.
    vm.showBottomPanel = BottomPanel::none;
    QVERIFY(vm.lastOpenPanel() == BottomPanel::lofi);
    QVERIFY(ConfigFile::stored().bottomPanelPage == BottomPanel::none);
    QVERIFY(!vm.lofiTransport().pageIsVisible());
    Rig::settle();
}

void tst_BottomPanel::settingsAreNotWrittenUnderTheHarness()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    vm.showBottomPanel = BottomPanel::stats;
    // The store still holds the default page, lofi, while the view model itself has moved on to
    // stats.
    QVERIFY(ConfigFile::stored().bottomPanelPage == BottomPanel::lofi);
    QVERIFY(vm.lastOpenPanel() == BottomPanel::stats);
    Rig::settle();
}

void tst_BottomPanel::timerRuleHidesAndReopens_data()
{
    QTest::addColumn<bool>("ruleOn");
    QTest::addColumn<BottomPanel>("open");
    QTest::addColumn<bool>("runsOut");
    QTest::newRow("rule off") << false << BottomPanel::stats << false;
    QTest::newRow("stopped after a pause") << true << BottomPanel::stats << false;
    // Traced: murmel is open, going hides it, timeExpired keeps the panel shut, and idle brings
    // murmel back.
    QTest::newRow("stopped from the alarm") << true << BottomPanel::murmel << true;
    QTest::newRow("nothing open") << true << BottomPanel::none << false;
}

void tst_BottomPanel::timerRuleHidesAndReopens()
{
    QFETCH(bool, ruleOn);
    QFETCH(BottomPanel, open);
    QFETCH(bool, runsOut);
    Rig rig;
    OutsideHarness outside;
    ConfigFile::setField(&ConfigFile::hidePanelOnTimerStart, ruleOn);
    MainViewModel &vm = rig.makeViewModel();
    vm.showBottomPanel = open;

    vm.appState = AppState::going;
    const BottomPanel whileRunning = ruleOn ? BottomPanel::none : open;
    QVERIFY(vm.showBottomPanel() == whileRunning);
    QVERIFY(ConfigFile::stored().bottomPanelPage == open); // the user's page stays stored
    // With nothing open the rule has nothing to hide, so the automation flag is not checked for
    // that row.
    if (ruleOn && open != BottomPanel::none)
        QVERIFY(vm.panelSetByAutomation());
    if (runsOut) {
        vm.appState = AppState::timeExpired;
    } else {
        vm.appState = AppState::paused;
        // If the resume counted as a new start, the page to reopen would be overwritten with none
        // and idle could not bring stats back.
        vm.appState = AppState::going; // a resume hides nothing more
    }
    QVERIFY(vm.showBottomPanel() == whileRunning);

    vm.appState = AppState::idle;
    QVERIFY(vm.showBottomPanel() == open);
    QVERIFY(!vm.hiddenPanelByTimer());
    QVERIFY(ConfigFile::stored().bottomPanelPage == open);
    Rig::settle();
}

void tst_BottomPanel::userPickDuringCountdownCancelsTheReopen()
{
    Rig rig;
    ConfigFile::setField(&ConfigFile::hidePanelOnTimerStart, true);
    MainViewModel &vm = rig.makeViewModel();
    vm.showBottomPanel = BottomPanel::stats;
    vm.appState = AppState::going;
    // The hidden page is held until idle; the pick of lofi below clears it, so idle leaves lofi
    // open instead of returning to stats.
    QVERIFY(vm.hiddenPanelByTimer() == BottomPanel::stats);
    vm.showBottomPanel = BottomPanel::lofi;
    QVERIFY(!vm.hiddenPanelByTimer());
    vm.appState = AppState::idle;
    QVERIFY(vm.showBottomPanel() == BottomPanel::lofi);
    Rig::settle();
}

void tst_BottomPanel::launchRestore()
{
    Rig rig;
    OutsideHarness outside;
    ConfigFile::setField(&ConfigFile::bottomPanelPage, BottomPanel::murmel);
    ConfigFile::setField(&ConfigFile::hidePanelOnTimerStart, true);
    {
        MainViewModel &vm = rig.makeViewModel();
        vm.restoreBottomPanelAtLaunch();
        QVERIFY(vm.showBottomPanel() == BottomPanel::murmel);
        QVERIFY(vm.panelSetByAutomation());
        Rig::settle();
    }
    MainViewModel &restored = rig.makeViewModel();
    // The state must be set before the restore, which then finds a countdown under way: the panel
    // stays shut and murmel opens only at idle.
    restored.appState = AppState::paused; // a countdown brought back from the last run
    restored.restoreBottomPanelAtLaunch();
    QVERIFY(restored.showBottomPanel() == BottomPanel::none);
    restored.appState = AppState::idle;
    QVERIFY(restored.showBottomPanel() == BottomPanel::murmel);
    Rig::settle();
}

void tst_BottomPanel::unknownStoredPageKeepsTheDefault()
{
    // The second argument is the fallback: an unknown name yields it, while a known name wins over
    // it.
    QVERIFY(fromString(QStringLiteral("music"), BottomPanel::lofi) == BottomPanel::lofi);
    QVERIFY(fromString(QStringLiteral("murmel"), BottomPanel::lofi) == BottomPanel::murmel);
}

QTEST_MAIN(tst_BottomPanel)
#include "tst_BottomPanel.moc"
