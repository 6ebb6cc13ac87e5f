/*
 * Drives the opt-in analytics service through restarts, consent changes and send limits, and
 * checks which events reach a fake client and which stay in the stored pending list. The tests
 * share one defaults suite, emptied by init(), and a log into which the fake environment records
 * clients made, clients terminated and events sent. Two services built over the same suite stand
 * for two runs of the program. Tests call flush() before they read the store or the log, and that
 * order has to be kept when a test is changed. Times are passed in explicitly, so the daily limits
 * do not depend on the real clock.
 */
#include "AnalyticsFakes.h"

#include "Platform/UserDefaults.h"
#include "Tavelune/Analytics/AnalyticsBuildSettings.h"
#include "Tavelune/Analytics/HttpsAnalyticsClient.h"

#include <QTest>

#include <ctime>

using namespace Tavelune;
using namespace Qt::StringLiterals;

namespace {

// The suite name differs from the one the state tests use, so the two test programs do not clear
// each other's keys.
Platform::UserDefaults &defaults()
{
    return Platform::UserDefaults::suite(u"analytics-service-test"_s);
}

const QString pendingKey = QString::fromLatin1(OptInAnalyticsService::pendingEventsKey);

// Local time in March 2026. Noon keeps an event well inside its day; day(11, 0) is the first
// moment of the 11th, for tests of the day change.
QDateTime day(int n, int hour = 12)
{
    return QDateTime(QDate(2026, 3, n), QTime(hour, 0));
}

// An absent list and one that cannot be decoded both come back empty here. Tests that must tell
// them apart look at the key itself with contains() or data().
std::vector<OptInAnalyticsService::PendingEvent> stored()
{
    const auto data = defaults().data(pendingKey);
    return data ? OptInAnalyticsService::decodePending(*data).value_or(
               std::vector<OptInAnalyticsService::PendingEvent> {})
                : std::vector<OptInAnalyticsService::PendingEvent> {};
}

AnalyticsEvent rate()
{
    return AnalyticsEvent::rateAppClicked(AnalyticsRateSource::whatsNew);
}

} // namespace

class tst_AnalyticsService : public QObject
{
    Q_OBJECT
private slots:
    // Pins the local zone before a test builds a QDateTime, since day() makes local times. tzset()
    // makes the C library read the changed TZ.
    void initTestCase()
    {
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
    // Runs before each test function and each data row. Pending events and spent permits live in
    // the store, so leftovers would change the next test's outcome.
    void init()
    {
        for (const QString &key : defaults().keys())
            defaults().removeObject(key);
        m_log = std::make_shared<ClientLog>();
    }

    void pendingSurvivesARestart();
    void secondStartIsIgnored();
    void pendingListIsCapped();
    void undecodableStoredListIsKept();
    void settlingWithoutSendingClearsPending_data();
    void settlingWithoutSendingClearsPending();
    void switchingOffDiscardsPending();
    void switchingOnWhileSettledSendsAgain();
    void setEnabledOnASettledService();
    void sendLimits();
    void shellWireNames();
    void defaultBuildSendsNothing();
    void buildSettingRules_data();
    void buildSettingRules();

private:
    // Shared with the fake environment, so the record can still be read after a service has gone
    // out of scope.
    std::shared_ptr<ClientLog> m_log;
};

// The first service is started with false as its second argument, so it stays unsettled: it stores
// both events and makes no client. The second one settles and sends the stored events along with
// its own.
void tst_AnalyticsService::pendingSurvivesARestart()
{
    {
        OptInAnalyticsService first(defaults(), fakeEnvironment(m_log));
        first.track(AnalyticsEvent::onboardingStarted(), day(10)); // before start: queued
        first.start(true, false);
        first.track(AnalyticsEvent::onboardingCompleted(AnalyticsOnboardingPage::settings), day(10));
        first.flush();
        QCOMPARE(stored().size(), 2u);
        // The stored copy already carries the schema version, so an event keeps it across the
        // restart.
        QCOMPARE(stored().front().parameters.value(u"schema_version"_s), u"2"_s);
    }
    QCOMPARE(m_log->made, 0);
    OptInAnalyticsService second(defaults(), fakeEnvironment(m_log));
    second.track(rate(), day(11)); // queued in this run before the start arrives
    second.start(true, true);
    second.track(rate(), day(11));
    second.flush();
    QCOMPARE(m_log->made, 1);
    QCOMPARE(m_log->appIDs, QStringList { u"6C1B3F0E-3D6B-4C7A-9B2E-0A1F2E3D4C5B"_s });
    // Order matters: the two events from the first run, then the one queued before start(), then
    // the one tracked after it.
    QCOMPARE(m_log->sentNames(),
        (QStringList { u"onboarding_started"_s, u"onboarding_completed"_s, u"rate_app_clicked"_s,
            u"rate_app_clicked"_s }));
    for (const AnalyticsParameters &parameters : m_log->parameters) {
        QCOMPARE(parameters.value(u"schema_version"_s), u"2"_s);
        QCOMPARE(parameters.value(u"channel"_s), analyticsChannel());
    }
    QCOMPARE(m_log->parameters[1].value(u"last_page"_s), u"settings"_s);
    // Once the list has been sent, the key itself is gone; no empty list is left behind.
    QVERIFY(!defaults().contains(pendingKey));
}

// Had the second start() counted, it would have switched sending on, settled the service and made
// a client. The first call's values hold, so the event is dropped and not queued.
void tst_AnalyticsService::secondStartIsIgnored()
{
    OptInAnalyticsService service(defaults(), fakeEnvironment(m_log));
    service.start(false, false);
    service.start(true, true);
    service.track(rate(), day(10));
    service.flush();
    QCOMPARE(m_log->made, 0);
    QVERIFY(stored().empty());
    // The switch was off: the event did not spend its permit.
    QVERIFY(!defaults().contains(u"analytics.cap.rate_app_clicked.count"_s));
}

void tst_AnalyticsService::pendingListIsCapped()
{
    // A longer list written by another build is cut to its 32 oldest.
    std::vector<OptInAnalyticsService::PendingEvent> older;
    // Names run from old_0 to old_39. Cutting to the 32 oldest keeps old_0 to old_31, and the
    // event tracked below finds the list full and is dropped.
    for (int i = 0; i < 40; ++i)
        older.push_back({ u"old_%1"_s.arg(i), {} });
    defaults().setData(pendingKey, OptInAnalyticsService::encodePending(older));
    {
        // A log of its own, so that m_log is still empty for the second half of the test.
        auto log = std::make_shared<ClientLog>();
        OptInAnalyticsService service(defaults(), fakeEnvironment(log));
        service.track(rate(), day(10));
        // No start() came before this: setEnabled(true) settles the service by itself and sends
        // what is waiting.
        service.setEnabled(true);
        service.flush();
        QCOMPARE(log->sentNames().size(), 32);
        QCOMPARE(log->sentNames().back(), u"old_31"_s);
    }
    // 31 stored events leave one free place. The event of the 10th takes it as number 32, and the
    // one of the 11th is dropped.
    defaults().setData(
        pendingKey, OptInAnalyticsService::encodePending({ older.begin(), older.begin() + 31 }));
    OptInAnalyticsService service(defaults(), fakeEnvironment(m_log));
    for (int n = 10; n < 12; ++n)
        service.track(rate(), day(n));
    service.flush();
    QCOMPARE(stored().size(), 32u);
    QCOMPARE(stored().back().name, u"rate_app_clicked"_s);
    service.setEnabled(true);
    service.flush();
    QCOMPARE(m_log->sentNames().size(), 32);
}

// The stored text is valid JSON, but the name is a number, so it does not decode as a pending
// list. It stays untouched while the switch is off, and is dropped once a service settles and
// sends.
void tst_AnalyticsService::undecodableStoredListIsKept()
{
    defaults().setData(pendingKey, "[{\"name\": 5}]");
    {
        OptInAnalyticsService service(defaults(), fakeEnvironment(m_log));
        service.start(false, false);
        service.track(rate(), day(10));
        service.flush();
        // Compares the raw bytes, because stored() would return an empty list whether the text was
        // kept or removed.
        QCOMPARE(defaults().data(pendingKey), std::optional<QByteArray>("[{\"name\": 5}]"));
    }
    OptInAnalyticsService service(defaults(), fakeEnvironment(m_log));
    service.track(rate(), day(10));
    service.setEnabled(true);
    service.flush();
    QCOMPARE(m_log->sentNames(), QStringList { u"rate_app_clicked"_s });
    QVERIFY(!defaults().contains(pendingKey));
}

// Each row blocks sending for one reason and leaves the other two conditions favourable, so a
// failing row points to its cause.
void tst_AnalyticsService::settlingWithoutSendingClearsPending_data()
{
    QTest::addColumn<QString>("appID");
    QTest::addColumn<bool>("testRun");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("no id") << QString() << false << true;
    QTest::newRow("test run") << u"6C1B3F0E-3D6B-4C7A-9B2E-0A1F2E3D4C5B"_s << true << true;
    QTest::newRow("switched off") << u"6C1B3F0E-3D6B-4C7A-9B2E-0A1F2E3D4C5B"_s << false << false;
}

void tst_AnalyticsService::settlingWithoutSendingClearsPending()
{
    QFETCH(QString, appID);
    QFETCH(bool, testRun);
    QFETCH(bool, enabled);
    // Seeds an event as if left by an earlier run; settling must remove it even though there is no
    // client to send it.
    defaults().setData(pendingKey, OptInAnalyticsService::encodePending({ { u"onboarding_started"_s, {} } }));
    // The empty string of the "no id" row is passed on as an absent id.
    auto environment = fakeEnvironment(m_log, appID.isEmpty() ? std::nullopt : std::optional(appID));
    environment.isTestRun = [testRun] { return testRun; };
    OptInAnalyticsService service(defaults(), environment);
    service.start(enabled, true);
    service.track(rate(), day(10));
    service.flush();
    QVERIFY(!defaults().contains(pendingKey));
    QCOMPARE(m_log->made, 0);
    // Settled without a sender: nothing is queued or counted any more.
    QVERIFY(!defaults().contains(u"analytics.cap.rate_app_clicked.count"_s));
}

// Withdrawing consent before the service has settled deletes the waiting event for good:
// consenting again does not bring it back, and the client made at the end has nothing to send.
void tst_AnalyticsService::switchingOffDiscardsPending()
{
    OptInAnalyticsService service(defaults(), fakeEnvironment(m_log));
    service.start(true, false);
    service.track(rate(), day(10));
    service.flush();
    QCOMPARE(stored().size(), 1u);
    service.consentChanged(false);
    service.flush();
    QVERIFY(!defaults().contains(pendingKey));
    service.consentChanged(true); // not settled yet: only the switch changes
    service.flush();
    QCOMPARE(m_log->made, 0);
    service.setEnabled(true);
    service.flush();
    QCOMPARE(m_log->made, 1);
    QVERIFY(m_log->sentNames().isEmpty());
}

// On a settled service consentChanged(false) terminates the client and consentChanged(true) makes
// a new one, hence two made and one terminated. The event tracked in between is lost, not queued.
void tst_AnalyticsService::switchingOnWhileSettledSendsAgain()
{
    OptInAnalyticsService service(defaults(), fakeEnvironment(m_log));
    service.start(true, true);
    service.track(rate(), day(10));
    service.consentChanged(false);
    service.track(rate(), day(10));
    service.consentChanged(true);
    service.track(rate(), day(10));
    service.flush();
    QCOMPARE(m_log->made, 2);
    QCOMPARE(m_log->terminated, 1);
    QCOMPARE(m_log->sentNames(), (QStringList { u"rate_app_clicked"_s, u"rate_app_clicked"_s }));
}

// Unlike consentChanged(), setEnabled() on a settled service keeps the same client: one made, none
// terminated. The event tracked while disabled is still dropped.
void tst_AnalyticsService::setEnabledOnASettledService()
{
    OptInAnalyticsService service(defaults(), fakeEnvironment(m_log));
    service.start(true, true);
    service.setEnabled(false);
    service.track(rate(), day(10));
    service.setEnabled(true);
    service.track(rate(), day(10));
    service.flush();
    QCOMPARE(m_log->made, 1);
    QCOMPARE(m_log->terminated, 0);
    QCOMPARE(m_log->sentNames(), QStringList { u"rate_app_clicked"_s });
}

void tst_AnalyticsService::sendLimits()
{
    OptInAnalyticsService service(defaults(), fakeEnvironment(m_log));
    service.start(true, true);
    // Four attempts at 8, 9, 10 and 11 o'clock; the daily limit of three refuses the last.
    for (int i = 0; i < 4; ++i)
        service.track(AnalyticsEvent::dailyUsage({}), day(10, 8 + i));
    // Six attempts on one day against a limit of five, so one is refused.
    for (int i = 0; i < 6; ++i)
        service.track(rate(), day(10, 8 + i));
    // Midnight opens a new day with a fresh count, which brings daily_usage to 3 + 1 = 4.
    service.track(AnalyticsEvent::dailyUsage({}), day(11, 0));
    // The onboarding event passes once in all, so the attempt on the 12th is refused although the
    // day has changed.
    service.track(AnalyticsEvent::onboardingStarted(), day(11));
    service.track(AnalyticsEvent::onboardingStarted(), day(12));
    service.flush();
    const QStringList sent = m_log->sentNames();
    QCOMPARE(sent.count(u"daily_usage"_s), 4);
    QCOMPARE(sent.count(u"rate_app_clicked"_s), 5);
    QCOMPARE(sent.count(u"onboarding_started"_s), 1);
}

void tst_AnalyticsService::shellWireNames()
{
    OptInAnalyticsService service(defaults(), fakeEnvironment(m_log));
    service.start(true, true);
    // Through the base type, events are given by wire name and not as AnalyticsEvent values. A
    // name that is not known, such as something_else, is dropped without an error.
    AnalyticsService &port = service;
    port.track(u"onboarding_started"_s, day(10));
    port.trackWithParameters(u"onboarding_completed"_s, { { u"last_page"_s, u"welcome"_s } }, day(10));
    port.track(u"something_else"_s, day(10));
    service.flush();
    QCOMPARE(m_log->sentNames(), (QStringList { u"onboarding_started"_s, u"onboarding_completed"_s }));
    QCOMPARE(m_log->parameters[1].value(u"last_page"_s), u"welcome"_s);
}

void tst_AnalyticsService::defaultBuildSendsNothing()
{
    // This build sets neither the id nor the endpoint.
    QVERIFY(!analyticsAppID());
    QVERIFY(!analyticsEndpoint());
    QCOMPARE(analyticsChannel(), u"linux"_s);
    // A usable id alone is not enough: without an endpoint no client is made.
    QVERIFY(!makeConfiguredAnalyticsClient({ u"6C1B3F0E-3D6B-4C7A-9B2E-0A1F2E3D4C5B"_s, {} }));
    OptInAnalyticsService::Environment environment;
    // Answers no, so that running under a test is not what holds sending back here.
    environment.isTestRun = [] { return false; };
    // Held by shared pointer because the lambda is copied along with the environment; the copies
    // must count into the same integer.
    const auto made = std::make_shared<int>(0);
    environment.makeClient = [made](const UsageAnalyticsClient::Configuration &) {
        ++*made;
        return std::unique_ptr<UsageAnalyticsClient>();
    };
    OptInAnalyticsService service(defaults(), environment);
    // Tracked before start(), so the last check also covers an event that was waiting when the
    // service settled.
    service.track(AnalyticsEvent::onboardingStarted(), day(10));
    service.start(true, true);
    service.track(rate(), day(10));
    service.flush();
    QCOMPARE(*made, 0);
    QVERIFY(!defaults().contains(pendingKey));
}

// Surrounding white space is allowed and trimmed off. The braced form is refused, although QUuid
// itself would parse it.
void tst_AnalyticsService::buildSettingRules_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("usable");
    QTest::newRow("uuid") << u"6C1B3F0E-3D6B-4C7A-9B2E-0A1F2E3D4C5B"_s << true;
    QTest::newRow("padded") << u"  6C1B3F0E-3D6B-4C7A-9B2E-0A1F2E3D4C5B\n"_s << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("blank") << u" \t\n"_s << false;
    QTest::newRow("placeholder") << u"00000000-0000-0000-0000-000000000000"_s << false;
    QTest::newRow("not a uuid") << u"my-app"_s << false;
    QTest::newRow("braced") << u"{6C1B3F0E-3D6B-4C7A-9B2E-0A1F2E3D4C5B}"_s << false;
}

void tst_AnalyticsService::buildSettingRules()
{
    QFETCH(QString, id);
    QFETCH(bool, usable);
    QCOMPARE(usableAnalyticsAppID(id).has_value(), usable);
    // Dereferencing an empty optional is undefined, so the value is compared in the usable rows
    // alone.
    if (usable)
        QCOMPARE(*usableAnalyticsAppID(id), id.trimmed());
    // These checks do not depend on the row. An endpoint needs the https scheme and a host; the
    // third address has an empty host.
    QVERIFY(usableAnalyticsEndpoint(u"https://events.example.org/v1"_s));
    QVERIFY(!usableAnalyticsEndpoint(u"http://events.example.org/v1"_s));
    QVERIFY(!usableAnalyticsEndpoint(u"https:///v1"_s));
    QVERIFY(!usableAnalyticsEndpoint(QString()));
}

// A core application without a GUI is enough here. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_AnalyticsService)
#include "tst_AnalyticsService.moc"
