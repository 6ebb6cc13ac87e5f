/*
 * Takes one app object through a launch and a quit, checking its startup steps against a log. The
 * slots depend on their order: the first stores the settings and a running session, the second
 * creates the app that picks them up, and the last ends that same app by a real SIGTERM. A newly
 * made Stats then reads what the next run would find.
 */
#include "LaunchFakes.h"

#include "Tavelune/MainWindow/MainWindowPosition.h"
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Shell/QuitSignals.h"
#include "Tavelune/Timer/MainViewModel.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <csignal>

using namespace LaunchTest;

// A later launch, five minutes after boot, with a focus countdown left running
// at the last quit; then a quit by SIGTERM that keeps the session for the next run.
class tst_Launch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void runsInOrderAndRestoresTheCountdownPaused();
    void sigtermKeepsTheRunningSession();

private:
    std::unique_ptr<TaveluneApp> m_app;
};

void tst_Launch::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    ConfigFile config;
    config.firstRun = false;
    config.restoreTimerAfterQuit = true;
    config.bottomPanelPage = BottomPanel::murmel;
    ConfigFile::setStored(config);
    ConfigFile::flushStored();
    leaveRunningSession();
}

void tst_Launch::runsInOrderAndRestoresTheCountdownPaused()
{
    m_app = std::make_unique<TaveluneApp>(&installFakes, environment(300));
    QVERIFY(WhatsNewCoordinator::shared().hadExistingConfigAtLaunch() == false);
    m_app->finishLaunching();

    QCOMPARE(AppDelegate::shared(), &m_app->delegate());
    const QStringList expected { QStringLiteral("install"), QStringLiteral("analytics.start"),
        QStringLiteral("icons.start"), QStringLiteral("viewModel.made"), QStringLiteral("feature.restored"),
        QStringLiteral("after 0.5 s"), QStringLiteral("whatsNew.check"), QStringLiteral("after 1 s"),
        QStringLiteral("murmel.startDeferred"), QStringLiteral("perf.start"), QStringLiteral("analytics.observers") };
    // Compared as soon as finishLaunching returns, so the steps listed behind a delay must be in
    // the log by then. The delays are entries themselves, which checks their lengths too.
    QCOMPARE(log(), expected);
    QVERIFY(ThemeManager::shared().isStarted());

    MainViewModel &model = MainViewModel::shared();
    QVERIFY(model.appState() == AppState::paused);
    // The session was planned for 1500 s and 300 s are used: 1200 s, or 20 minutes, remain. An
    // empty value becomes -1 and fails the comparison.
    QCOMPARE(model.cdTimer().mainMin().value_or(-1), 20);
    // The settings' page, restored without writing the settings.
    QVERIFY(model.showBottomPanel() == BottomPanel::murmel);
    QVERIFY(m_app->delegate().mainWindowController().appShown());
    QVERIFY(m_app->delegate().mainWnd()->isVisible());
}

void tst_Launch::sigtermKeepsTheRunningSession()
{
    // Must exist before the signal is raised: SIGTERM's default action would end the test process.
    QuitSignals quitSignals;
    QSignalSpy quit(&quitSignals, &QuitSignals::quitRequested);
    connect(&quitSignals, &QuitSignals::quitRequested, this, [this] { m_app->delegate().applicationShouldTerminate(); });
    MainWindowPosition::pendingTopLeft = QPointF(12, 600);
    ::raise(SIGTERM);
    // The spy and the lambda are called in the same emission, so once the count is seen as 1 the
    // termination request has run too.
    QTRY_COMPARE(quit.count(), 1);
    QCOMPARE(quit.at(0).at(0).toInt(), SIGTERM);

    QVERIFY(!MainWindowPosition::pendingTopLeft);
    Stats::Environment statsEnvironment;
    statsEnvironment.directory = StatsStore::defaultDirectory();
    Stats next(statsEnvironment);
    const std::optional<TimerSession> kept = next.store().readRunningSession();
    QVERIFY(kept);
    QCOMPARE(kept->plannedDurationSec, qint64(1500));
    // Still the 300 s from before the launch: the countdown was restored paused, so this run added
    // nothing.
    QCOMPARE(kept->activeDurationSec.value_or(-1), qint64(300));
    QVERIFY(next.sessions(QDateTime::currentDateTime(), SessionType::work).empty());
}

QTEST_MAIN(tst_Launch)
#include "tst_Launch.moc"
