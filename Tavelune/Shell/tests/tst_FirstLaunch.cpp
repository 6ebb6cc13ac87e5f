#include "LaunchFakes.h"

#include "Tavelune/MainWindow/MainWindowPosition.h"
#include "Tavelune/Shell/AppDelegate.h"
#include "Tavelune/Shell/QuitSignals.h"
#include "Tavelune/Timer/MainViewModel.h"

#include <QResizeEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <csignal>

using namespace LaunchTest;

// A first launch with a session file left behind: nothing is restored, the
// panel is built hidden and the onboarding opens; a countdown started then and
// quit by SIGTERM with restoring off is closed and stored.
class tst_FirstLaunch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void firstLaunchOpensTheOnboarding();
    void finishingCentresThePanelAtItsFinalSize();
    void sigtermClosesTheSessionWhenRestoringIsOff();

private:
    std::unique_ptr<TaveluneApp> m_app;
};

void tst_FirstLaunch::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    leaveRunningSession();
}

void tst_FirstLaunch::firstLaunchOpensTheOnboarding()
{
    m_app = std::make_unique<TaveluneApp>(&installFakes, environment(300));
    m_app->finishLaunching();
    const QStringList expected { QStringLiteral("install"), QStringLiteral("analytics.start"),
        QStringLiteral("icons.start"), QStringLiteral("shortcut:Meta+Shift+T"),
        QStringLiteral("viewModel.made"), QStringLiteral("whatsNew.recordFirstLaunch"),
        QStringLiteral("track:onboarding_started"), QStringLiteral("after 1 s"),
        QStringLiteral("murmel.startDeferred"), QStringLiteral("perf.start"),
        QStringLiteral("analytics.observers") };
    QCOMPARE(log(), expected);
    QVERIFY(MainViewModel::shared().appState() == AppState::idle);
    QVERIFY(m_app->delegate().mainWnd());
    QVERIFY(!m_app->delegate().mainWnd()->isVisible());
    QVERIFY(!m_app->delegate().mainWindowController().appShown());
    QVERIFY(m_app->delegate().preludeWindow());
    QVERIFY(m_app->delegate().preludeWindow()->isVisible());
}

// The panel appears and the music page opens under the timer in the same turn,
// while the window system reports the panel's first size: it is centred for
// the size with the page, 15 points above the middle. Centred as it appears
// without a page, it grows from its top edge when one opens later.
void tst_FirstLaunch::finishingCentresThePanelAtItsFinalSize()
{
    AppDelegate &delegate = m_app->delegate();
    QWidget &panel = *delegate.mainWnd();
    const int bare = panel.height();
    delegate.showMainPanel(true);
    QResizeEvent reported(panel.size(), panel.size());
    QCoreApplication::sendEvent(&panel, &reported);
    MainViewModel::shared().showBottomPanel = BottomPanel::lofi;
    QTRY_VERIFY(panel.height() > bare);
    const QRect screen = panel.screen()->availableGeometry();
    const QPoint centred(screen.x() + int(std::lround((screen.width() - panel.width()) * 0.5)),
        screen.y() + int(std::lround((screen.height() - panel.height()) * 0.5 - 15)));
    QTRY_COMPARE(panel.frameGeometry().topLeft(), centred);
    QVERIFY(!MainWindowPosition::mainWindowAtDefaultPosition);
    MainViewModel::shared().showBottomPanel = BottomPanel::none;
    delegate.showMainPanel(false);

    // Shown at its default place with no page, it is centred as it appears;
    // a page opened later grows it from its top edge.
    MainWindowPosition::mainWindowAtDefaultPosition = true; // as a panel just built
    delegate.showMainPanel(true);
    QTRY_VERIFY(!MainWindowPosition::mainWindowAtDefaultPosition);
    QCoreApplication::processEvents();
    const QPoint shown = panel.frameGeometry().topLeft();
    QCOMPARE(shown.y(), screen.y() + int(std::lround((screen.height() - panel.height()) * 0.5 - 15)));
    const int withoutPage = panel.height();
    MainViewModel::shared().showBottomPanel = BottomPanel::murmel;
    QTRY_VERIFY(panel.height() > withoutPage);
    QCoreApplication::processEvents(); // a centring would be queued by now
    QCoreApplication::processEvents();
    QCOMPARE(panel.frameGeometry().topLeft().y(), shown.y());
    MainViewModel::shared().showBottomPanel = BottomPanel::none;
    QTRY_COMPARE(panel.height(), withoutPage);
    QCoreApplication::processEvents();
    QCOMPARE(panel.frameGeometry().topLeft().y(), shown.y());
    delegate.showMainPanel(false);
}

void tst_FirstLaunch::sigtermClosesTheSessionWhenRestoringIsOff()
{
    ConfigFile::setField(&ConfigFile::restoreTimerAfterQuit, false);
    MainViewModel &model = MainViewModel::shared();
    model.startPause();
    QVERIFY(model.appState() == AppState::going);
    QTRY_VERIFY(Stats::shared().isRunning());

    QuitSignals quitSignals;
    QSignalSpy quit(&quitSignals, &QuitSignals::quitRequested);
    connect(&quitSignals, &QuitSignals::quitRequested, this,
        [this] { m_app->delegate().applicationShouldTerminate(); });
    ::raise(SIGTERM);
    QTRY_COMPARE(quit.count(), 1);

    Stats::Environment statsEnvironment;
    statsEnvironment.directory = StatsStore::defaultDirectory();
    Stats next(statsEnvironment);
    QVERIFY(!next.store().readRunningSession());
    const std::vector<TimerSession> stored = next.sessions(QDateTime::currentDateTime(), SessionType::work);
    QVERIFY(!stored.empty());
    QVERIFY(stored.back().stopReason == SessionStopReason::appClosed);
    QVERIFY(!ConfigFile::stored().restoreTimerAfterQuit); // the settings reached the disk
}

QTEST_MAIN(tst_FirstLaunch)
#include "tst_FirstLaunch.moc"
