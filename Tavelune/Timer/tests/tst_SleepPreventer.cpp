/*
 * Drives SleepPreventer through timer states and the stored prevent-sleep setting and compares the
 * inhibit calls that reach a fake service on the session bus. A hold exists while the timer is
 * going or expired and the setting is on; losing either condition releases it, and a later hold
 * gets a new number. The calls cross D-Bus, so results are awaited with the QTRY macros, and the
 * event loop runs once after construction so that the setting's first value arrives before any
 * step.
 */
#include "Tavelune/Timer/ConfigFile.h"
#include "Tavelune/Timer/SleepPreventer.h"

#include "TestSupport/FakeSleepServices.h"

#include <QTest>

using namespace Tavelune;
using TestSupport::FakeSleepServices;

class tst_SleepPreventer : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void holdFollowsTheTimer_data();
    void holdFollowsTheTimer();
    void followsTheSetting();
};

void tst_SleepPreventer::init()
{
    // A skip in init skips the test function about to run, so without a bus the tests are reported
    // as skipped, not failed.
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("needs a session bus (run inside dbus-run-session)");
}

using Steps = std::vector<std::pair<AppState, bool>>;

void tst_SleepPreventer::holdFollowsTheTimer_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QStringList>("calls");
    using enum AppState;
    // Going to timeExpired makes no call, so the hold taken at the start is the one released at
    // idle: one pair for three steps.
    QTest::newRow("expiry keeps the hold") << Steps { { going, true }, { timeExpired, true }, { idle, true } }
                                           << QStringList { "Inhibit:1", "UnInhibit:1" };
    QTest::newRow("pause and resume") << Steps { { going, true }, { paused, true }, { going, true },
        { idle, true } } << QStringList { "Inhibit:1", "UnInhibit:1", "Inhibit:2", "UnInhibit:2" };
    // The state stays going while the setting flips, so the setting alone releases hold 1 and
    // takes hold 2; the pause then releases hold 2.
    QTest::newRow("switch off and on while going")
        << Steps { { going, true }, { going, false }, { going, true }, { paused, true } }
        << QStringList { "Inhibit:1", "UnInhibit:1", "Inhibit:2", "UnInhibit:2" };
    QTest::newRow("switch off") << Steps { { going, false }, { timeExpired, false }, { paused, false } }
                                << QStringList();
    QTest::newRow("idle and paused never hold")
        << Steps { { idle, true }, { paused, true } } << QStringList();
}

void tst_SleepPreventer::holdFollowsTheTimer()
{
    QFETCH(Steps, steps);
    QFETCH(QStringList, calls);
    // Declared first and therefore destroyed last, so the fake service outlives the inhibitor and
    // the preventer that use it.
    FakeSleepServices services(false, true);
    auto inhibitor = std::make_shared<Platform::SleepInhibitor>(
        QDBusConnection(QString()), QDBusConnection::sessionBus());
    SleepPreventer preventer(inhibitor);
    QCoreApplication::processEvents(); // the setting's first value arrives while idle
    for (const auto &[state, preventSleep] : steps) {
        // The stored switch says the same as the step, so a late replay of the
        // setting (a loaded machine) repeats the step instead of undoing it.
        ConfigFile::setField(&ConfigFile::proPreventSleep, preventSleep);
        preventer.update(state, preventSleep);
        QCOMPARE(preventer.timerState(), state);
        // The hold must be established before the next step, or a release could overtake a request
        // that is still under way.
        if (preventer.activity())
            QTRY_COMPARE(
                inhibitor->holder(*preventer.activity()), Platform::SleepInhibitor::Holder::screenSaver);
    }
    QTRY_COMPARE(services.calls, calls);
    // The setting is stored process-wide, and followsTheSetting expects to find it on.
    ConfigFile::setField(&ConfigFile::proPreventSleep, true);
}

void tst_SleepPreventer::followsTheSetting()
{
    FakeSleepServices services(false, true);
    auto inhibitor = std::make_shared<Platform::SleepInhibitor>(
        QDBusConnection(QString()), QDBusConnection::sessionBus());
    SleepPreventer preventer(inhibitor);
    QCoreApplication::processEvents(); // the setting's first value arrives while idle
    QVERIFY(ConfigFile::stored().proPreventSleep);
    preventer.update(AppState::going, true);
    QTRY_COMPARE(services.calls, QStringList { "Inhibit:1" });

    // No update call here: the preventer has to notice the stored change by itself.
    ConfigFile::setField(&ConfigFile::proPreventSleep, false);
    QTRY_VERIFY(!preventer.activity());
    QTRY_COMPARE(services.calls, (QStringList { "Inhibit:1", "UnInhibit:1" }));

    ConfigFile::setField(&ConfigFile::proPreventSleep, true); // still going
    // The preventer still remembers going from the single update above, so switching the setting
    // on is enough for a second hold.
    QTRY_VERIFY(preventer.activity());
    QTRY_COMPARE(services.calls, (QStringList { "Inhibit:1", "UnInhibit:1", "Inhibit:2" }));
    preventer.endActivity();
    // Three calls so far, and the release makes the fourth; waiting for it lets the hold end while
    // the fake is still there.
    QTRY_COMPARE(services.calls.size(), 4);
}

QTEST_GUILESS_MAIN(tst_SleepPreventer)
#include "tst_SleepPreventer.moc"
