/*
 * Checks how UsageAnalyticsWiring ties consent, settings changes and the daily usage summary to an
 * OptInAnalyticsService, with fakes for the clock, the settings and the sessions. A test starts
 * with consent given, changes m_settings, m_sessions or m_now, and calls wiring(), which builds
 * the wiring on first use over closures that read those members live. Results are read from the
 * fake client's log and the stored defaults, with the service flushed before sent events are
 * counted. Days pass by assigning m_now.
 */
#include "AnalyticsFakes.h"

#include "Platform/DispatchQueue.h"
#include "Platform/UserDefaults.h"
#include "Tavelune/Analytics/UsageAnalyticsWiring.h"

#include <QTest>

#include <ctime>

using namespace Tavelune;
using namespace Qt::StringLiterals;

namespace {

// init() clears this store completely, so the tests use a suite of their own.
Platform::UserDefaults &defaults()
{
    return Platform::UserDefaults::suite(u"analytics-wiring-test"_s);
}

// A completed session that ran its full 1500 seconds, or 25 minutes, the length dailySummary()
// expects back as "25". Its day is given only by localDateKey.
TimerSession focus(const QString &day)
{
    TimerSession s;
    s.id = QUuid::createUuid();
    s.localDateKey = day;
    s.status = SessionStatus::completed;
    s.plannedDurationSec = 1500;
    s.activeDurationSec = 1500;
    return s;
}

} // namespace

// Qt Test runs init() and cleanup() around each test and each data row, so the five rows of
// consent() do not share a service, a wiring or stored keys.
class tst_UsageAnalyticsWiring : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The tests build m_now in local time and compare day keys, so a fixed zone keeps the
        // dates the same on every machine. tzset() makes the C library take up the new value.
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
    void init();
    void cleanup();

    void consent_data();
    void consent();
    void switchFollowsTheSettings();
    void unstartedUnderTheHarness();
    void dailySummary();
    void daysThatDoNotQualify();
    void clockSetBack();
    void settingsState();

private:
    UsageAnalyticsWiring &wiring();
    // start() comes first; the summary of past days is expected from startUsageObservers(). The
    // flush lets a test look at the log straight away.
    void observe()
    {
        wiring().start();
        wiring().startUsageObservers();
        m_service->flush();
    }

    std::shared_ptr<ClientLog> m_log;
    std::unique_ptr<OptInAnalyticsService> m_service;
    std::unique_ptr<UsageAnalyticsWiring> m_wiring;
    ConfigFile m_settings;
    std::shared_ptr<Vodoziriru::Flow::Signal<ConfigFile>> m_settingsSignal;
    QDateTime m_now;
    bool m_testRun = false;
    std::map<QString, std::vector<TimerSession>> m_sessions;
};

void tst_UsageAnalyticsWiring::init()
{
    // A stored last day or pending events from an earlier test would change what the next one
    // sends.
    for (const QString &key : defaults().keys())
        defaults().removeObject(key);
    m_log = std::make_shared<ClientLog>();
    m_service = std::make_unique<OptInAnalyticsService>(defaults(), fakeEnvironment(m_log));
    m_settings = ConfigFile {};
    // Together with the disclosure key below, this is the state in which events are sent. Tests
    // that need another one change it before start().
    m_settings.firstRun = false;
    m_settings.analyticsEnabled = true;
    defaults().setBool(QString::fromLatin1(UsageAnalyticsWiring::disclosureSeenKey), true);
    m_settingsSignal
        = Vodoziriru::Flow::Signal<ConfigFile>::create(Platform::DispatchQueue::main(), m_settings);
    m_now = QDateTime(QDate(2026, 3, 10), QTime(9, 0));
    m_testRun = false;
    m_sessions.clear();
}

void tst_UsageAnalyticsWiring::cleanup()
{
    // The wiring was built on *m_service, so it goes first. Resetting it also makes wiring() build
    // a new one for the next test.
    m_wiring.reset();
    m_service.reset();
}

UsageAnalyticsWiring &tst_UsageAnalyticsWiring::wiring()
{
    if (!m_wiring) {
        UsageAnalyticsWiring::Environment e;
        // The closures read the members when called, so a test can move the clock or add sessions
        // after the wiring is built.
        e.now = [this] { return m_now; };
        e.isTestRun = [this] { return m_testRun; };
        e.settings = [this] { return m_settings; };
        e.settingsSignal = [this] { return m_settingsSignal; };
        e.sessionsOfDay = [this](const QString &day) {
            const auto found = m_sessions.find(day);
            return found == m_sessions.end() ? std::vector<TimerSession> {} : found->second;
        };
        // Fixed answers that dailySummary() and settingsState() expect to find again: two
        // projects, launch at login on, the others off.
        e.unarchivedProjects = [] { return qint64(2); };
        e.launchAtLogin = [] { return true; };
        e.globalHotkey = [] { return false; };
        e.iCloudSync = [] { return false; };
        // No observers are installed, so activity reaches the wiring only through the calls a test
        // makes.
        e.installObservers = [](UsageAnalyticsWiring &) {};
        m_wiring = std::make_unique<UsageAnalyticsWiring>(*m_service, defaults(), e);
    }
    return *m_wiring;
}

// An event is sent only if the first run is over, the disclosure was seen and the switch is on.
// With the switch on but one of the others lacking, it waits in the defaults; with the switch off
// it is neither sent nor stored.
void tst_UsageAnalyticsWiring::consent_data()
{
    QTest::addColumn<bool>("firstRun");
    QTest::addColumn<bool>("disclosureSeen");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<bool>("waits");
    QTest::newRow("first run") << true << true << true << false << true;
    QTest::newRow("first run, switch off") << true << false << false << false << false;
    QTest::newRow("disclosure never seen") << false << false << true << false << true;
    QTest::newRow("seen, on") << false << true << true << true << false;
    QTest::newRow("seen, off") << false << true << false << false << false;
}

void tst_UsageAnalyticsWiring::consent()
{
    QFETCH(bool, firstRun);
    QFETCH(bool, disclosureSeen);
    QFETCH(bool, enabled);
    QFETCH(bool, sent);
    QFETCH(bool, waits);
    m_settings.firstRun = firstRun;
    m_settings.analyticsEnabled = enabled;
    defaults().setBool(QString::fromLatin1(UsageAnalyticsWiring::disclosureSeenKey), disclosureSeen);
    wiring().start();
    // The wiring counts as started in all rows, even with the switch off; consent decides only
    // what becomes of the events.
    QVERIFY(wiring().isStarted());
    m_service->track(AnalyticsEvent::onboardingStarted(), m_now);
    m_service->flush();
    QCOMPARE(m_log->sentNames().size(), sent ? 1 : 0);
    QCOMPARE(defaults().contains(QString::fromLatin1(OptInAnalyticsService::pendingEventsKey)), waits);
}

void tst_UsageAnalyticsWiring::switchFollowsTheSettings()
{
    wiring().start();
    // Sound is audible from 9:00, the switch goes off at 9:10 and on again at 9:20, and the sound
    // stops at 9:21. Of those 21 minutes only the last 60 seconds may be counted.
    m_wiring->recorder().setAudible(AnalyticsMeter::sounds, true, m_now);
    m_now = m_now.addSecs(600);
    m_settings.analyticsEnabled = false;
    m_settingsSignal->update(m_settings);
    // The signal delivers on the main queue, so the change may arrive only once the event loop
    // runs. QTRY_VERIFY keeps it running, and the flush in each try lets the service act on the
    // change before the log is read.
    QTRY_VERIFY([this] {
        m_service->flush();
        return m_log->terminated == 1;
    }());
    // Tracked while the switch is off, so it must be lost for good: the one event counted below is
    // the second, tracked after the switch is back on.
    m_service->track(AnalyticsEvent::rateAppClicked(AnalyticsRateSource::whatsNew), m_now);
    m_now = m_now.addSecs(600);
    m_settings.analyticsEnabled = true;
    m_settingsSignal->update(m_settings);
    QTRY_VERIFY([this] {
        m_service->flush();
        // Switching off ended the first client, so switching on again has to make a second one.
        return m_log->made == 2;
    }());
    m_service->track(AnalyticsEvent::rateAppClicked(AnalyticsRateSource::whatsNew), m_now);
    m_service->flush();
    QCOMPARE(m_log->sentNames().size(), 1);
    // Audible time before each switch is dropped: only what follows the last one counts.
    m_now = m_now.addSecs(60);
    m_wiring->recorder().setAudible(AnalyticsMeter::sounds, false, m_now);
    QCOMPARE(m_service->state().meterSeconds(AnalyticsMeter::sounds, u"2026-03-10"_s), 60.0);
}

void tst_UsageAnalyticsWiring::unstartedUnderTheHarness()
{
    m_testRun = true;
    // Yesterday has a session, so a summary would be due if the wiring did start.
    m_sessions[u"2026-03-09"_s] = { focus(u"2026-03-09"_s) };
    observe();
    QVERIFY(!wiring().isStarted());
    QVERIFY(!wiring().noteFeature(AnalyticsDayFeature::adjusted, m_now));
    QCOMPARE(m_log->made, 0);
    // The last day stays unwritten, so a test run does not mark days as reported.
    QVERIFY(!defaults().contains(QString::fromLatin1(UsageAnalyticsWiring::lastDayKey)));
}

void tst_UsageAnalyticsWiring::dailySummary()
{
    for (const QString &day : { u"2026-03-07"_s, u"2026-03-08"_s, u"2026-03-09"_s, u"2026-03-10"_s })
        m_sessions[day] = { focus(day) };
    // Four days back and so outside the window. Five days have sessions, but only 7, 8 and 9 March
    // are sent: the 6th is too old and the 10th is not over yet.
    m_sessions[u"2026-03-06"_s] = { focus(u"2026-03-06"_s) };
    observe(); // the first summary ever covers the three days before today
    QCOMPARE(m_log->sentNames(), QStringList(3, u"daily_usage"_s));
    // The stored day is yesterday, the last finished one, so today is still open for tomorrow's
    // summary.
    QCOMPARE(defaults().string(QString::fromLatin1(UsageAnalyticsWiring::lastDayKey)), u"2026-03-09"_s);
    QCOMPARE(m_log->parameters[0].value(u"focus_len_top"_s), u"25"_s);
    QCOMPARE(m_log->parameters[0].value(u"projects_total"_s), u"2"_s);
    QCOMPARE(m_log->parameters[0].value(u"launch_at_login"_s), u"1"_s);

    m_now = m_now.addSecs(3600);
    // The stored day is already yesterday, so nothing is due and the count stays at 3.
    wiring().sendDailyUsageIfDue(m_now); // active again the same day
    m_service->flush();
    QCOMPARE(m_log->sentNames().size(), 3);

    // After ten days away only the three days before today count.
    m_now = QDateTime(QDate(2026, 3, 20), QTime(0, 5));
    // At five past midnight on the 20th, the 19th already counts as a finished day.
    for (const QString &day : { u"2026-03-16"_s, u"2026-03-17"_s, u"2026-03-18"_s, u"2026-03-19"_s })
        m_sessions[day] = { focus(day) };
    wiring().sendDailyUsageIfDue(m_now);
    m_service->flush();
    // 17, 18 and 19 March add three. The 16th is later than the stored 9 March but lies outside
    // the window.
    QCOMPARE(m_log->sentNames().size(), 6);
    QCOMPARE(defaults().string(QString::fromLatin1(UsageAnalyticsWiring::lastDayKey)), u"2026-03-19"_s);
}

void tst_UsageAnalyticsWiring::daysThatDoNotQualify()
{
    wiring().start();
    AnalyticsState &state = m_service->state();
    // There are no sessions here, so only features can make a day count. Those of the 7th do not,
    // the export on the 8th does, and the 9th has nothing at all.
    state.noteDayFeature(AnalyticsDayFeature::restored, u"2026-03-07"_s);
    state.noteDayFeature(AnalyticsDayFeature::whatsNewOpened, u"2026-03-07"_s);
    state.noteDayFeature(AnalyticsDayFeature::exported, u"2026-03-08"_s);
    wiring().startUsageObservers();
    m_service->flush();
    QCOMPARE(m_log->sentNames().size(), 1);
    QCOMPARE(m_log->parameters[0].value(u"exported"_s), u"1"_s);
    // The stored day moves on to yesterday even though the 9th sent nothing, so days that do not
    // qualify are not looked at again.
    QCOMPARE(defaults().string(QString::fromLatin1(UsageAnalyticsWiring::lastDayKey)), u"2026-03-09"_s);
}

void tst_UsageAnalyticsWiring::clockSetBack()
{
    // The stored day lies five days ahead of m_now, as after the clock was set back. Moving it
    // back to the 9th would let the days up to the 15th be reported twice.
    defaults().setString(QString::fromLatin1(UsageAnalyticsWiring::lastDayKey), u"2026-03-15"_s);
    m_sessions[u"2026-03-09"_s] = { focus(u"2026-03-09"_s) };
    observe();
    QVERIFY(m_log->sentNames().isEmpty());
    QCOMPARE(defaults().string(QString::fromLatin1(UsageAnalyticsWiring::lastDayKey)), u"2026-03-15"_s);
}

void tst_UsageAnalyticsWiring::settingsState()
{
    m_settings.appIconLocation = AppIconLocation::tray;
    m_settings.proPreventSleep = false;
    m_settings.wndPinnedOnTop = true;
    m_settings.hidePanelOnTimerStart = true;
    m_settings.audioFollowsTimer = false;
    // The wiring is not started here: the state is read through the closures at the time of the
    // call, so the later changes to m_settings show without building it again.
    const AnalyticsSettingsState state = wiring().currentSettingsState();
    // The values are matched by position, so a field added or moved in AnalyticsSettingsState has
    // to be followed here.
    QCOMPARE(state,
        (AnalyticsSettingsState {
            AnalyticsIconMode::menubar, false, true, true, false, false, true, false }));
    m_settings.appIconLocation = AppIconLocation::dock;
    QVERIFY(wiring().currentSettingsState().iconMode == AnalyticsIconMode::dock);
    m_settings.appIconLocation = AppIconLocation::trayAndDock;
    QVERIFY(wiring().currentSettingsState().iconMode == AnalyticsIconMode::both);
}

// A core application without a GUI is enough, and it brings the event loop that the settings
// signal needs.
QTEST_GUILESS_MAIN(tst_UsageAnalyticsWiring)
#include "tst_UsageAnalyticsWiring.moc"
