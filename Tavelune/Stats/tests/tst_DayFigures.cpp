/*
 * Checks how instants map to day keys, how keys map back to the first instant of a day, and how
 * the sessions of one day are reduced to its figures. Local days depend on the process time zone,
 * so the tests run in Berlin time and a test that switches zones is put back afterwards by
 * cleanup(). The later tests build sessions from a Spec through make() and compare the derived
 * figures with values worked out by hand.
 */
#include "StatsFixtures.h"

#include "Tavelune/Stats/DailyStats.h"
#include "Tavelune/Stats/StatsCalendar.h"

#include <QTest>

#include <ctime>

using namespace Tavelune;
using namespace StatsFixtures;

namespace {

// Changes the zone of the whole process. tzset() makes the C library read TZ again; without it the
// rules of the former zone could stay in use.
void setZone(const char *zone)
{
    qputenv("TZ", zone);
    tzset();
}

// The defaults describe a completed 25-minute focus that met its plan, so a test names only what
// differs. Designated initializers must follow the order of these members.
struct Spec
{
    SessionType type = SessionType::work;
    SessionStatus status = SessionStatus::completed;
    qint64 planned = 1500;
    std::optional<qint64> active = 1500;
    const char *start = "2024-03-05T10:00:00Z";
    bool ended = true;
    bool legacy = false;
    const char *key = "2024-03-05";
};

// Starts from the session() fixture and overwrites what the figures depend on; the day key comes
// from the spec and is not derived from the start.
TimerSession make(int n, const Spec &spec)
{
    TimerSession s = session(n, spec.start);
    s.type = spec.type;
    s.status = spec.status;
    s.plannedDurationSec = spec.planned;
    s.activeDurationSec = spec.active;
    // The end follows the active time: 1590 s from 08:00:00 gives 08:26:30. Without an active
    // time, an ended session ends at its start.
    s.endedAt = spec.ended ? std::optional(s.startedAt.addSecs(spec.active.value_or(0))) : std::nullopt;
    s.legacy = spec.legacy;
    s.localDateKey = QString::fromLatin1(spec.key);
    return s;
}

constexpr auto work = SessionType::work;
constexpr auto break_ = SessionType::break_;

} // namespace

class tst_DayFigures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { setZone("Europe/Berlin"); }
    // Runs after each test, including one that stopped at a failed check, so a changed zone cannot
    // leak into the next.
    void cleanup() { setZone("Europe/Berlin"); }

    void dayKeyFollowsTheCurrentZone();
    void parsingDayKeys_data();
    void parsingDayKeys();
    void daylightSavingDays();
    void grouping();
    void dayWithoutSessionsIsEmpty();
    void mixedDay();
    void cancelledOnlyDay();
    void legacyOnlyDay();
};

void tst_DayFigures::dayKeyFollowsTheCurrentZone()
{
    // Berlin is UTC+1 in winter: local midnight is 23:00 UTC.
    QCOMPARE(StatsCalendar::dayKey(utc("2025-03-04T22:59:59Z")), "2025-03-04");
    // One second later than the check above, the key moves on to the next day.
    QCOMPARE(StatsCalendar::dayKey(utc("2025-03-04T23:00:00Z")), "2025-03-05");
    QCOMPARE(StatsCalendar::dayKey(utc("2025-03-04T23:00:00Z"), StatsCalendar::dayCalendar()), "2025-03-05");

    // New York is at UTC-5 on this date, so 23:00 UTC is 18:00 on the 4th. The day calendar must
    // follow the switch too, which one kept from before would not.
    setZone("America/New_York");
    QCOMPARE(StatsCalendar::dayKey(utc("2025-03-04T23:00:00Z")), "2025-03-04");
    QCOMPARE(StatsCalendar::dayKey(utc("2025-03-04T23:00:00Z"), StatsCalendar::dayCalendar()), "2025-03-04");
    QCOMPARE(StatsCalendar::dayCalendar().timeZone().id(), QByteArray("America/New_York"));

    // An explicit calendar overrides the process zone: 15:00 UTC is midnight of the 5th in Tokyo,
    // at UTC+9.
    const Vodoziriru::Calendar tokyo(QTimeZone("Asia/Tokyo"), QLocale::c());
    QCOMPARE(StatsCalendar::dayKey(utc("2025-03-04T15:00:00Z"), tokyo), "2025-03-05");
    // An invalid time still gets a key of the usual shape.
    QCOMPARE(StatsCalendar::dayKey(QDateTime()), "0000-00-00");
}

void tst_DayFigures::parsingDayKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("firstInstant"); // empty: no date

    // Midnight in Berlin is 23:00 UTC of the day before in winter.
    QTest::newRow("plain") << "2025-03-05"
                           << "2025-03-04T23:00:00Z";
    QTest::newRow("unpadded") << "2025-3-5"
                              << "2025-03-04T23:00:00Z";
    // Empty pieces between dashes are skipped, so three numbers remain.
    QTest::newRow("empty pieces") << "2025--03-05"
                                  << "2025-03-04T23:00:00Z";
    QTest::newRow("non-number piece dropped") << "x-2025-03-05"
                                              << "2025-03-04T23:00:00Z";
    // Month 13 of 2025 is January 2026, whose first day starts at 23:00 UTC on 31 December.
    QTest::newRow("month rolls over") << "2025-13-01"
                                      << "2025-12-31T23:00:00Z";
    // February 2025 has 28 days, so day 30 lands on 2 March.
    QTest::newRow("day rolls over") << "2025-02-30"
                                    << "2025-03-01T23:00:00Z";
    // Berlin is at UTC+2 in summer, so midnight is 22:00 UTC.
    QTest::newRow("summer day") << "2025-07-01"
                                << "2025-06-30T22:00:00Z";
    // Exactly three numbers are needed; this row has too few and the next too many.
    QTest::newRow("two numbers") << "2025-03"
                                 << "";
    QTest::newRow("four numbers") << "2025-03-05-01"
                                  << "";
    QTest::newRow("empty") << ""
                           << "";
    // The first number does not fit in 64 bits, and the result is no date rather than a wrapped
    // year.
    QTest::newRow("overflowing number") << "99999999999999999999-03-05"
                                        << "";
}

void tst_DayFigures::parsingDayKeys()
{
    QFETCH(QString, key);
    QFETCH(QString, firstInstant);
    const std::optional<QDateTime> date = StatsCalendar::date(key, StatsCalendar::dayCalendar());
    if (firstInstant.isEmpty()) {
        QVERIFY(!date);
        return;
    }
    QVERIFY(date);
    // Compared in UTC, so that a wrong offset shows up as a wrong instant.
    QCOMPARE(date->toUTC(), utc(firstInstant.toLatin1().constData()));
}

void tst_DayFigures::daylightSavingDays()
{
    const auto cal = StatsCalendar::dayCalendar();
    auto first = [&](const char *key) { return *StatsCalendar::date(QString::fromLatin1(key), cal); };
    // 31 March 2024 has 23 hours in Berlin, 27 October 2024 has 25.
    QCOMPARE(first("2024-03-31").secsTo(first("2024-04-01")), 23 * 3600);
    // The day begins at 22:00 UTC on the 26th, in summer time, and the next at 23:00 UTC on the
    // 27th, in winter time.
    QCOMPARE(first("2024-10-27").secsTo(first("2024-10-28")), 25 * 3600);
    QCOMPARE(StatsCalendar::dayKey(utc("2024-03-31T21:59:59Z")), "2024-03-31");
    // Summer time has begun, so the day ends at 22:00 UTC; in October, below, it ends at 23:00
    // again.
    QCOMPARE(StatsCalendar::dayKey(utc("2024-03-31T22:00:00Z")), "2024-04-01");
    QCOMPARE(StatsCalendar::dayKey(utc("2024-10-27T22:59:59Z")), "2024-10-27");
    QCOMPARE(StatsCalendar::dayKey(utc("2024-10-27T23:00:00Z")), "2024-10-28");
    // Key to date and back must give the same key, also on a day of odd length.
    QCOMPARE(StatsCalendar::dayKey(first("2024-03-31"), cal), "2024-03-31");
}

void tst_DayFigures::grouping()
{
    const QList<TimerSession> list { make(1, { .key = "2024-03-05" }), make(2, { .key = "2024-03-06" }),
        make(3, { .key = "2024-03-05" }) };
    const SessionsByDay byDay = groupSessionsByDay(list);
    QCOMPARE(byDay.size(), 2);
    QCOMPARE(byDay["2024-03-05"].size(), 2u);
    // Sessions of one day keep the order of the list, even with another day's session between
    // them.
    QCOMPARE(byDay["2024-03-05"][0].id, uuid(1));
    QCOMPARE(byDay["2024-03-05"][1].id, uuid(3));
    // Both overloads must agree, and a key missing from the map counts as an empty day.
    QCOMPARE(deriveDailyStats(byDay, "2024-03-05"), deriveDailyStats(list, "2024-03-05"));
    QCOMPARE(deriveDailyStats(byDay, "2024-03-07"), DailyStats::empty("2024-03-07"));
}

void tst_DayFigures::dayWithoutSessionsIsEmpty()
{
    // The neighbouring days have sessions, so a lookup that is off by one day would be noticed.
    const QList<TimerSession> other { make(1, { .key = "2024-03-04" }), make(2, { .key = "2024-03-06" }) };
    QCOMPARE(deriveDailyStats(other, "2024-03-05"), DailyStats::empty("2024-03-05"));
    QCOMPARE(deriveDailyStats(QList<TimerSession> {}, "2024-03-05"), DailyStats::empty("2024-03-05"));
    const DailyStats e = DailyStats::empty("2024-03-05");
    QCOMPARE(e.localDateKey, "2024-03-05");
    // These figures are unset, not zero, when there is nothing to derive them from.
    QVERIFY(!e.plannedFocusSec && !e.completionRate && !e.firstSessionStartedAt && !e.lastSessionEndedAt);
}

void tst_DayFigures::mixedDay()
{
    const QList<TimerSession> day {
        // Over its plan by 90 s, and 300 s short of it.
        make(1, { .planned = 1500, .active = 1590, .start = "2024-03-05T08:00:00Z" }),
        make(2,
            { .status = SessionStatus::shortened,
                .planned = 1500,
                .active = 1200,
                .start = "2024-03-05T09:00:00Z" }),
        // Still running: counts, but has no end.
        make(3,
            { .status = SessionStatus::running,
                .planned = 1500,
                .active = 600,
                .start = "2024-03-05T15:00:00Z",
                .ended = false }),
        // A cancelled focus with a plan lowers the completion rate only.
        make(4,
            { .status = SessionStatus::cancelled,
                .planned = 1500,
                .active = 5000,
                .start = "2024-03-05T06:00:00Z" }),
        make(5, { .type = break_, .planned = 300, .active = 300, .start = "2024-03-05T10:00:00Z" }),
        make(6, { .type = break_, .planned = 0, .active = 300, .start = "2024-03-05T11:00:00Z" }),
        // Its start lies on the 6th in Berlin, but the stored key wins.
        make(7, { .planned = 0, .active = 60, .start = "2024-03-05T23:30:00Z" }),
        make(8, { .start = "2024-03-05T12:00:00Z", .key = "2024-03-06" }),
        make(9, { .planned = 1500, .active = std::nullopt, .start = "2024-03-05T14:00:00Z", .ended = false }),
    };
    const DailyStats d = deriveDailyStats(day, "2024-03-05");

    DailyStats expected = DailyStats::empty("2024-03-05");
    // Sessions 1, 2, 3 and 7 add up to 3450 s. Session 9 has no active time and adds nothing; the
    // cancelled 5000 s are left out.
    expected.focusTimeSec = 1590 + 1200 + 600 + 60;
    expected.breakTimeSec = 600;
    // Sessions 1, 2, 3 and 9 have a plan; 7 has none and 4 was cancelled.
    expected.plannedFocusSec = 4 * 1500;
    expected.plannedBreakSec = 300;
    expected.focusSessionCount = 5;
    // Sessions 1, 7 and 9: neither a missing plan nor a missing active time matters here.
    expected.completedFocusSessionCount = 3;
    expected.breakSessionCount = 2;
    expected.cancelledFocusSessionCount = 1;
    // Only session 1 ran over. Session 7 has no plan, so its 60 s are not extra time.
    expected.extraFocusSec = 90;
    expected.maxExtraFocusSec = 90;
    expected.sessionsWithExtraCount = 1;
    // Five focus sessions had a plan, the cancelled one among them, and 1 and 9 were completed.
    // Session 7 is in neither number.
    expected.completionRate = 2.0 / 5.0;
    expected.breakBalance = 2.0;
    // The cancelled session began at 06:00 but does not open the day.
    expected.firstSessionStartedAt = utc("2024-03-05T08:00:00Z");
    // Session 7 starts at 23:30 and lasts 60 s; sessions 3 and 9 have no end to compare.
    expected.lastSessionEndedAt = utc("2024-03-05T23:31:00Z");
    expected.longestFocusSessionSec = 1590;
    // Sessions 1 to 5 and 9: breaks and cancelled sessions count here as well.
    expected.sessionsWithPlanCount = 6;
    QCOMPARE(d, expected);
    // Equal figures must hash alike, as hashed containers require.
    QCOMPARE(qHash(d), qHash(expected));
    QVERIFY(qHash(d) != qHash(DailyStats::empty("2024-03-05")));
}

void tst_DayFigures::cancelledOnlyDay()
{
    const QList<TimerSession> day {
        make(1, { .status = SessionStatus::cancelled, .planned = 1500, .active = 100 }),
        make(2, { .status = SessionStatus::cancelled, .planned = 0, .active = 50 }),
        make(3, { .type = break_, .status = SessionStatus::cancelled, .planned = 300 })
    };
    DailyStats expected = DailyStats::empty("2024-03-05");
    // The cancelled break is not counted here, and its 1500 s of default active time add no break
    // time.
    expected.cancelledFocusSessionCount = 2;
    // Sessions 1 and 3; the second has no plan.
    expected.sessionsWithPlanCount = 2;
    // Set to zero rather than left unset, because one focus session had a plan and none was
    // completed.
    expected.completionRate = 0.0;
    QCOMPARE(deriveDailyStats(day, "2024-03-05"), expected);
}

void tst_DayFigures::legacyOnlyDay()
{
    // hasPlan() is false for legacy sessions whatever their planned time, so the 300 s beyond 1500
    // must not appear as extra focus.
    const QList<TimerSession> day { make(1, { .planned = 1500, .active = 1800, .legacy = true }),
        make(2, { .type = break_, .planned = 300, .active = 300, .legacy = true }) };
    const DailyStats d = deriveDailyStats(day, "2024-03-05");
    QCOMPARE(d.focusTimeSec, 1800);
    QCOMPARE(d.breakTimeSec, 300);
    QCOMPARE(d.focusSessionCount, 1);
    QCOMPARE(d.completedFocusSessionCount, 1);
    QVERIFY(
        !d.plannedFocusSec && !d.plannedBreakSec && !d.extraFocusSec && !d.completionRate && !d.breakBalance);
    QCOMPARE(d.sessionsWithPlanCount, 0);
}

// The tests need no GUI, so a core application is enough. The class is declared in this source
// file, which is why the moc output is included below.
QTEST_GUILESS_MAIN(tst_DayFigures)
#include "tst_DayFigures.moc"
