/*
 * Launches the app once as if shortly after boot, with a clock the test sets by hand, and checks
 * what may bring up the hidden panel. All slots share that app and run in order, each going on
 * from the state the one before left. Times are set relative to the delegate's start time, so
 * nothing has to wait for real seconds.
 */
#include "LaunchFakes.h"

#include <QStandardPaths>
#include <QTest>
#include <QWidget>

using namespace LaunchTest;

// A later launch 90 s after boot: the panel waits hidden and the What's New
// check waits for the first activation; reopen requests count only after 6 s,
// a second launch at once.
class tst_LaunchAfterBoot : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void whatsNewWaitsForTheFirstActivation();
    void reopenIsIgnoredForSixSeconds();
    void aSecondLaunchShowsThePanelAtOnce();

private:
    std::unique_ptr<TaveluneApp> m_app;
    QDateTime m_now = QDateTime::currentDateTime();
};

void tst_LaunchAfterBoot::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    ConfigFile config;
    config.firstRun = false;
    ConfigFile::setStored(config);
    AppDelegate::Environment env = environment(90);
    // Reads the member at each call, so a slot moves the delegate's clock just by assigning m_now.
    env.now = [this] { return m_now; };
    m_app = std::make_unique<TaveluneApp>(&installFakes, env);
    m_app->finishLaunching();
}

void tst_LaunchAfterBoot::whatsNewWaitsForTheFirstActivation()
{
    AppDelegate &delegate = m_app->delegate();
    QVERIFY(delegate.mainWnd());
    QVERIFY(!delegate.mainWnd()->isVisible());
    QVERIFY(delegate.pendingWhatsNewCheck());
    QVERIFY(!log().contains(QStringLiteral("whatsNew.check")));

    log().clear();
    delegate.applicationDidBecomeActive();
    QCOMPARE(log(), (QStringList { QStringLiteral("analytics.daily"), QStringLiteral("after 0.5 s"),
                        QStringLiteral("whatsNew.check") }));
    log().clear();
    // The first activation used up the pending check, so the second leaves only the daily entry.
    delegate.applicationDidBecomeActive();
    QCOMPARE(log(), QStringList { QStringLiteral("analytics.daily") });
}

void tst_LaunchAfterBoot::reopenIsIgnoredForSixSeconds()
{
    AppDelegate &delegate = m_app->delegate();
    m_now = delegate.appStartTime().addSecs(3);
    // The result is false in all three calls, whether the request counts or not; only the panel's
    // state tells them apart. At 3 s it stays hidden, at 10 s it is shown.
    QVERIFY(!delegate.applicationShouldHandleReopen());
    QVERIFY(!delegate.mainWindowController().appShown());

    m_now = delegate.appStartTime().addSecs(10);
    QVERIFY(!delegate.applicationShouldHandleReopen());
    QVERIFY(delegate.mainWindowController().appShown());
    QVERIFY(delegate.mainWnd()->isVisible());
    // Launching the program again never hides the panel.
    QVERIFY(!delegate.applicationShouldHandleReopen());
    QVERIFY(delegate.mainWnd()->isVisible());
}

void tst_LaunchAfterBoot::aSecondLaunchShowsThePanelAtOnce()
{
    AppDelegate &delegate = m_app->delegate();
    // The slot before left the panel open; it is hidden first so that the relaunch has something
    // to show.
    delegate.showMainPanel(false);
    QVERIFY(!delegate.mainWnd()->isVisible());
    // 2 s lies inside the span in which a reopen request is ignored, so this shows that a relaunch
    // is not held to it.
    m_now = delegate.appStartTime().addSecs(2);
    delegate.applicationRelaunched();
    QVERIFY(delegate.mainWindowController().appShown());
    QVERIFY(delegate.mainWnd()->isVisible());
    delegate.applicationRelaunched();
    QVERIFY(delegate.mainWnd()->isVisible());
}

QTEST_MAIN(tst_LaunchAfterBoot)
#include "tst_LaunchAfterBoot.moc"
