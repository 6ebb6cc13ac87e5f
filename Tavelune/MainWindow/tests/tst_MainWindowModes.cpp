/*
 * Checks how the main panel's pinned, alarm and normal modes turn into a Spaces behaviour and a
 * window level, and how showing, hiding, closing and losing the focus change them. The tests act
 * on the shared mode controller and on the delegate's window controller, then read the settings
 * back from the window. Whether a full-screen application is in front comes from a replaceable
 * probe, which here answers from a test flag. Both controllers are made anew for each test, and
 * the delegate that owns the panel goes before the mode controller.
 */
#include "Tavelune/MainWindow/MainWindowModeController.h"
#include "Tavelune/MainWindow/MainWindowPosition.h"
#include "Tavelune/MainWindow/PanelFocusReturn.h"
#include "Tavelune/MainWindow/WindowKind.h"
#include "Tavelune/MainWindow/WindowSpaces.h"
#include "Tavelune/Shell/AppDelegate.h"
#include "Tavelune/Shell/AppPanel.h"
#include "Tavelune/Timer/ConfigFile.h"

#include "Platform/UserDefaults.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

using namespace Tavelune;

namespace {

// Expected for a pinned panel and during an alarm: on all Spaces at once.
constexpr int floatingEverywhere = WindowSpaces::canJoinAllSpaces | WindowSpaces::fullScreenAuxiliary;
// Expected in normal mode when the panel is shown through the delegate, or when a visible window
// is applied over a full-screen application: it moves to the active Space instead of being on all
// of them.
constexpr int followsUser = WindowSpaces::moveToActiveSpace | WindowSpaces::fullScreenAuxiliary;

} // namespace

class tst_MainWindowModes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void modeTable_data();
    void modeTable();
    void pinningIsStoredOnlyWhenItChanges();
    void alarmWhilePinnedKeepsThePinnedSettings();
    void panelBuilderShowsAndHides();
    void closingOnlyTheMainPanelEndsItsState();
    void toggleHidesWhatTheUserSees();
    void leavingThePanelForAFullScreenApplication();

private:
    // Valid only once the panel has been built; until then mainWnd() is null.
    QWidget &panel() { return *m_delegate->mainWnd(); }
    std::shared_ptr<MainWindowModeController> m_modes;
    std::unique_ptr<AppDelegate> m_delegate;
    // The probe reads this at each call, so a test can change it after init().
    bool m_fullScreen = false;
};

void tst_MainWindowModes::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

// Runs before each test and each data row, so no mode, panel or stored pin carries over from the
// one before.
void tst_MainWindowModes::init()
{
    ConfigFile::setStored(ConfigFile());
    m_fullScreen = false;
    m_modes = std::make_shared<MainWindowModeController>();
    m_modes->probe = [this](const QWidget &) { return FullScreenState { m_fullScreen, true, true, {} }; };
    MainWindowModeController::setShared(m_modes);
    // Made after the shared mode controller is set, and destroyed before it is cleared in
    // cleanup(), so the delegate's code finds this test's controller throughout its life.
    m_delegate = std::make_unique<AppDelegate>();
    AppDelegate::setShared(m_delegate.get());
}

void tst_MainWindowModes::cleanup()
{
    m_delegate.reset();
    MainWindowModeController::setShared(nullptr);
    m_modes.reset();
}

// Alarm and pinned give the same floating settings whatever the probe would say. In normal mode
// the full-screen application counts only while the window is visible: the hidden row stays
// managed.
void tst_MainWindowModes::modeTable_data()
{
    QTest::addColumn<bool>("pinned");
    QTest::addColumn<bool>("alarm");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<int>("behavior");
    QTest::addColumn<int>("level");
    QTest::newRow("normal") << false << false << true << false << WindowSpaces::managed << 0;
    QTest::newRow("normal over a full-screen app") << false << false << true << true << followsUser << 0;
    QTest::newRow("normal, hidden, full-screen app")
        << false << false << false << true << WindowSpaces::managed << 0;
    QTest::newRow("pinned") << true << false << true << false << floatingEverywhere << 3;
    QTest::newRow("pinned, hidden") << true << false << false << true << floatingEverywhere << 3;
    QTest::newRow("alarm") << false << true << true << true << floatingEverywhere << 3;
}

void tst_MainWindowModes::modeTable()
{
    QFETCH(bool, pinned);
    QFETCH(bool, alarm);
    QFETCH(bool, visible);
    QFETCH(bool, fullScreen);
    QFETCH(int, behavior);
    QFETCH(int, level);
    m_fullScreen = fullScreen;
    int probes = 0;
    // Counts from before the setters run, so a probe made by them would show up in the total as
    // well as one made by apply().
    m_modes->probe = [&](const QWidget &) {
        ++probes;
        return FullScreenState { m_fullScreen, true, true, {} };
    };
    m_modes->setIsPinned(pinned);
    m_modes->setIsAlarmActive(alarm);
    QWidget window;
    if (visible) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    m_modes->apply(window);
    QCOMPARE(WindowSpaces::collectionBehavior(window), behavior);
    QCOMPARE(WindowSpaces::level(window), level);
    // The hidden rows come here too, so the window needs its native handle by now although it was
    // never shown.
    QCOMPARE(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), level > 0);
    // The probe is asked only for a visible window in normal mode.
    QCOMPARE(probes, (visible && !pinned && !alarm) ? 1 : 0);
}

void tst_MainWindowModes::pinningIsStoredOnlyWhenItChanges()
{
    m_delegate->showMainPanel(true);
    QVERIFY(QTest::qWaitForWindowExposed(&panel()));
    // The pin is already off, so this must neither store nor apply anything. With no full-screen
    // application, applying would turn followsUser into managed, as the real unpinning below does.
    m_modes->setIsPinned(false);
    QVERIFY(!Platform::UserDefaults::standard().contains(ConfigFile::defaultsKey())
        || !ConfigFile::stored().wndPinnedOnTop);
    QCOMPARE(WindowSpaces::collectionBehavior(panel()), followsUser); // left as the show set it

    m_modes->setIsPinned(true);
    QVERIFY(ConfigFile::stored().wndPinnedOnTop);
    QCOMPARE(WindowSpaces::level(panel()), 3);
    QCOMPARE(WindowSpaces::collectionBehavior(panel()), floatingEverywhere);
    m_modes->setIsPinned(false);
    QVERIFY(!ConfigFile::stored().wndPinnedOnTop);
    QCOMPARE(WindowSpaces::level(panel()), 0);
    QCOMPARE(WindowSpaces::collectionBehavior(panel()), WindowSpaces::managed);
}

void tst_MainWindowModes::alarmWhilePinnedKeepsThePinnedSettings()
{
    // The alarm takes precedence over the pin without clearing it: mode() reports the alarm while
    // it lasts and falls back to pinned, not normal, when it ends. The level is 3 throughout.
    m_modes->setIsPinned(true);
    m_delegate->mainWindowController().surfaceForAlarm(QStringLiteral("timeExpired"));
    QVERIFY(m_modes->isAlarmActive());
    QVERIFY(m_delegate->mainWindowController().appShown());
    QCOMPARE(m_modes->mode(), MainWindowMode::alarm);
    QCOMPARE(WindowSpaces::level(panel()), 3);
    m_modes->setIsAlarmActive(false);
    m_modes->applyToMainWindow();
    QCOMPARE(m_modes->mode(), MainWindowMode::pinned);
    QCOMPARE(WindowSpaces::level(panel()), 3);
    QCOMPARE(WindowSpaces::collectionBehavior(panel()), floatingEverywhere);
}

void tst_MainWindowModes::panelBuilderShowsAndHides()
{
    MainWindowController &controller = m_delegate->mainWindowController();
    // Asking for a hidden panel still builds it. The pointer kept below shows that later calls
    // reuse this one window.
    m_delegate->showMainPanel(false);
    QVERIFY(m_delegate->mainWnd());
    QVERIFY(!panel().isVisible());
    QCOMPARE(panel().objectName(), QStringLiteral("wnd_Main"));
    QVERIFY(!controller.appShown());

    QWidget *built = m_delegate->mainWnd();
    // Showing the panel has to clear this flag.
    controller.setHiddenOnTimerStart(true);
    m_delegate->showMainPanel(true);
    QCOMPARE(m_delegate->mainWnd(), built);
    QVERIFY(panel().isVisible());
    QVERIFY(controller.appShown());
    QVERIFY(!controller.hiddenOnTimerStart());
    QCOMPARE(WindowSpaces::collectionBehavior(panel()), followsUser);

    // Hiding during the alarm ends it and writes a pending position at once.
    m_modes->setIsAlarmActive(true);
    // The position waits here as an optional value; hiding has to store it as text and leave the
    // optional empty.
    MainWindowPosition::pendingTopLeft = QPointF(10, 500);
    m_delegate->showMainPanel(false);
    QVERIFY(!m_modes->isAlarmActive());
    QVERIFY(!MainWindowPosition::pendingTopLeft);
    QCOMPARE(Platform::UserDefaults::standard().string(QString::fromLatin1(MainWindowPosition::defaultsKey)),
        QStringLiteral("{10, 500}"));
    QVERIFY(!panel().isVisible());
    QCOMPARE(WindowSpaces::collectionBehavior(panel()), WindowSpaces::managed);
    QVERIFY(!controller.appShown());

    // Pinned while hidden: the next show must keep the floating settings rather than set
    // followsUser as it does in normal mode.
    m_modes->setIsPinned(true);
    m_delegate->showMainPanel(true);
    QCOMPARE(WindowSpaces::collectionBehavior(panel()), floatingEverywhere);
}

void tst_MainWindowModes::closingOnlyTheMainPanelEndsItsState()
{
    MainWindowController &controller = m_delegate->mainWindowController();
    controller.surfaceForAlarm(QStringLiteral("timeExpired"));
    QVERIFY(controller.appShown());

    // Another window of the same class must not end the alarm or mark the main panel as hidden
    // when it closes.
    AppPanel other;
    other.show();
    other.close();
    QVERIFY(controller.appShown());
    QVERIFY(m_modes->isAlarmActive());

    QWidget *built = m_delegate->mainWnd();
    // Closing hides the panel without deleting it, so the same pointer is shown again below. It
    // also ends the alarm, which brings the level from 3 back to 0.
    QVERIFY(panel().close());
    QVERIFY(!controller.appShown());
    QVERIFY(!m_modes->isAlarmActive());
    QCOMPARE(WindowSpaces::level(panel()), 0);
    m_delegate->showMainPanel(true);
    QCOMPARE(m_delegate->mainWnd(), built);
    QVERIFY(panel().isVisible());
}

void tst_MainWindowModes::toggleHidesWhatTheUserSees()
{
    MainWindowController &controller = m_delegate->mainWindowController();
    controller.hideMainWindow(); // nothing shown: nothing to do
    QVERIFY(!m_delegate->mainWnd());

    // The same call shows the panel when it is not seen and hides it when it is: shown here,
    // hidden by the second call, shown again by the third.
    controller.bringToActiveSpace(true, false);
    QVERIFY(controller.appShown());
    QVERIFY(QTest::qWaitForWindowExposed(&panel()));

    // The toggle gives a window without an object name a UUID for one. An empty or other text
    // would parse to a null UUID and fail the check.
    QWidget unnamed;
    unnamed.show();
    controller.bringToActiveSpace(true, false); // seen where it is: the toggle hides it
    QVERIFY(!controller.appShown());
    QVERIFY(!panel().isVisible());
    QVERIFY(!QUuid::fromString(unnamed.objectName()).isNull());

    controller.bringToActiveSpace(true, false);
    QVERIFY(controller.appShown());
    QVERIFY(panel().isVisible());
}

void tst_MainWindowModes::leavingThePanelForAFullScreenApplication()
{
    // The focus moves to another window of ours that then goes away: no window
    // is key, as when the user turns to another program. (A window of ours that
    // closes gives the focus back to the panel: that is left out here.)
    const auto leaveThePanel = [] {
        auto other = std::make_unique<QWidget>();
        other->show();
        other->activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), other->windowHandle());
        other.reset();
        QTRY_VERIFY(!QGuiApplication::focusWindow());
    };
    m_delegate->showMainPanel(true);
    QVERIFY(QTest::qWaitForWindowExposed(&panel()));
    // This child would hand the focus back to the panel when the other window closes, and the wait
    // for no focus window would fail.
    delete panel().findChild<PanelFocusReturn *>();
    leaveThePanel();

    m_fullScreen = true;
    // In normal mode with a full-screen application in front, losing the key state only schedules
    // the hide; becoming key again cancels it.
    m_modes->checkAfterResignKey(panel());
    QVERIFY(m_modes->hasPendingHide());
    m_modes->keyWindowChanged(panel(), true); // the user came back in time
    QVERIFY(!m_modes->hasPendingHide());

    // A pinned panel stays over full-screen applications, so no hide is scheduled.
    m_modes->setIsPinned(true);
    m_modes->checkAfterResignKey(panel());
    QVERIFY(!m_modes->hasPendingHide());
    m_modes->setIsPinned(false);

    m_modes->checkAfterResignKey(panel());
    QVERIFY(m_modes->hasPendingHide());
    // The hide runs later from the event loop, hence the retrying check.
    QTRY_VERIFY(!m_delegate->mainWindowController().appShown());
    QVERIFY(!panel().isVisible());

    // With one of the panel's popups open nothing is hidden.
    m_delegate->showMainPanel(true);
    leaveThePanel();
    // The pin is off and the full-screen flag still set, so only this popup keeps the hide from
    // being scheduled. As a local it is destroyed before cleanup() deletes its parent panel.
    QWidget popup(&panel(), Qt::ToolTip);
    popup.show();
    m_modes->checkAfterResignKey(panel());
    QVERIFY(!m_modes->hasPendingHide());
}

QTEST_MAIN(tst_MainWindowModes)
#include "tst_MainWindowModes.moc"
