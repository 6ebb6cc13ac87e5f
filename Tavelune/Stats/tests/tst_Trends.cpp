/*
 * Checks the daily trend series, the summary of a period and the texts for durations. Series are
 * derived from sessions in a fixed time zone, so that local midnights are known UTC instants.
 * Summaries are mostly fed by hand-made days, which day() builds and run() wraps as points. The
 * text tests switch a forced locale that outlasts the call setting it, so each sets the one it
 * needs before formatting.
 */
#include "StatsFixtures.h"

#include "Tavelune/Stats/StatsDurationUnit.h"
#include "Tavelune/Stats/TrendPeriodSummary.h"
#include "Tavelune/Stats/TrendSeries.h"
#include "MoreUI/Localization/Locale.h"

#include <QTest>

#include <ctime>

using namespace Tavelune;
using namespace StatsFixtures;

namespace {

// Counts days from 0: day(0, ...) is 2024-01-01. Leaving out the extra time means "none known",
// which the summary keeps apart from 0.
DailyStats day(
    int n, qint64 focus, qint64 focusSessions = 0, qint64 breakTime = 0, std::optional<qint64> extra = {})
{
    DailyStats d = DailyStats::empty(QStringLiteral("2024-01-%1").arg(n + 1, 2, 10, QLatin1Char('0')));
    d.focusTimeSec = focus;
    d.focusSessionCount = focusSessions;
    d.breakTimeSec = breakTime;
    d.extraFocusSec = extra;
    return d;
}

// The points get a null date, as the summaries tested here are compared by their daily figures
// alone.
std::vector<TrendPoint> run(std::vector<DailyStats> days)
{
    std::vector<TrendPoint> points;
    for (auto &d : days)
        points.push_back({ QDateTime(), std::move(d) });
    return points;
}

} // namespace

class tst_Trends : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Must come before any local time is worked out; tzset() makes the C library take up the
        // new zone.
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }

    void seriesLength();
    void seriesAcrossDaylightSaving();
    void summaries();
    void durationTexts_data();
    void durationTexts();
    void unitTextsFollowTheLocale();
};

void tst_Trends::seriesLength()
{
    QList<TimerSession> sessions { session(1, "2024-03-05T10:00:00Z"), session(2, "2024-03-07T10:00:00Z") };
    sessions[1].status = SessionStatus::cancelled;
    const QDateTime end = utc("2024-03-08T15:45:00Z");
    QVERIFY(deriveTrendSeries(sessions, 0, end).empty());
    QVERIFY(deriveTrendSeries(sessions, -3, end).empty());

    const std::vector<TrendPoint> series = deriveTrendSeries(sessions, 7, end);
    QCOMPARE(series.size(), 7u);
    // Berlin is at UTC+1 in early March, so the local 8 March begins at 23:00 UTC on the 7th.
    // Seven days back to front end at 2 March, which puts the 5th at index 3 and the cancelled
    // session of the 7th at index 5.
    QCOMPARE(series.back().date, utc("2024-03-07T23:00:00Z"));
    QCOMPARE(series.front().date, utc("2024-03-01T23:00:00Z"));
    QCOMPARE(series.front().dateKey(), "2024-03-02");
    QCOMPARE(series[3].id(), "2024-03-05");
    QCOMPARE(series[3].daily, deriveDailyStats(sessions, "2024-03-05"));
    QCOMPARE(series[3].daily.focusSessionCount, 1);
    QCOMPARE(series[4].daily, DailyStats::empty("2024-03-06"));
    // A day of cancelled sessions only has figures, but is not active.
    QCOMPARE(series[5].daily.cancelledFocusSessionCount, 1);
    // The last three days, 6 to 8 March: idle, cancelled only, idle.
    QCOMPARE(TrendPeriodSummary::make(std::span(series).subspan(4)).activeDays, 0);
}

void tst_Trends::seriesAcrossDaylightSaving()
{
    // Both changes of 2024 in Berlin: a 23-hour and a 25-hour day.
    for (const char *end : { "2024-04-02T10:00:00Z", "2024-10-29T10:00:00Z" }) {
        const std::vector<TrendPoint> series = deriveTrendSeries(QList<TimerSession> {}, 5, utc(end));
        QCOMPARE(series.size(), 5u);
        for (size_t i = 1; i < series.size(); ++i) {
            const QDate previous = QDate::fromString(series[i - 1].dateKey(), Qt::ISODate);
            QCOMPARE(QDate::fromString(series[i].dateKey(), Qt::ISODate), previous.addDays(1));
            // Each point must stand at local midnight; stepping by 24 hours would be an hour off
            // after the change.
            QCOMPARE(series[i].date.toLocalTime().time(), QTime(0, 0));
        }
        // Five days put the change at index 2: 31 March for the first end, 27 October for the
        // second. The month's last digit, at position 6, tells the two apart.
        const qint64 hours = series[2].date.secsTo(series[3].date) / 3600;
        QCOMPARE(hours, end[6] == '4' ? 23 : 25);
    }
}

// The average divides by the days from the first active one to the end of the period. Idle days
// before it do not count, idle days after it do.
void tst_Trends::summaries()
{
    auto summary
        = [](std::vector<DailyStats> days) { return TrendPeriodSummary::make(run(std::move(days))); };

    // Only the last three of seven days were active.
    TrendPeriodSummary s = summary(
        { day(0, 0), day(1, 0), day(2, 0), day(3, 0), day(4, 3600, 1), day(5, 3600, 1), day(6, 3600, 1) });
    // 10800 s over the three days from the first active one gives 3600, not a seventh of the
    // total.
    QCOMPARE(s, (TrendPeriodSummary { 10800, 0, 3, 0, std::nullopt, 3600, 3, 3 }));

    // Thirty days, the first active one at position 20, ten active days.
    std::vector<DailyStats> month;
    // Days 20 to 29 get 600, 1200 and so on up to 6000 s: 33000 in all, an average of 3300.
    for (int i = 0; i < 30; ++i)
        month.push_back(i < 20 ? day(i, 0) : day(i, 600 * (i - 19), 1));
    s = summary(month);
    QCOMPARE(s.activeDays, 10);
    QCOMPARE(s.denominatorDays, 10);
    QCOMPARE(*s.averageFocusSec, s.focusSec / 10);

    // A break-only day is active; an idle one before it is not counted.
    s = summary({ day(0, 0), day(1, 0, 0, 300), day(2, 10) });
    QCOMPARE(s.activeDays, 2);
    QCOMPARE(s.denominatorDays, 2);
    QCOMPARE(*s.averageFocusSec, 5);
    QCOMPARE(s.breakSec, 300);

    // Averages truncate.
    QCOMPARE(*summary({ day(0, 10), day(1, 0), day(2, 0) }).averageFocusSec, 3);

    // Extra time: absent without plans, present as 0 with plans but no overrun.
    QVERIFY(!summary({ day(0, 100, 1), day(1, 200, 1) }).extraFocusSec);
    // One day with a known 0 is enough to make the sum present, though the other day has none.
    QCOMPARE(summary({ day(0, 100, 1, 0, 0), day(1, 200, 1) }).extraFocusSec, std::optional<qint64>(0));
    QCOMPARE(
        summary({ day(0, 100, 1, 0, 30), day(1, 200, 1, 0, 12) }).extraFocusSec, std::optional<qint64>(42));

    QCOMPARE(summary({}), TrendPeriodSummary {});
    QCOMPARE(summary({ day(0, 0), day(1, 0) }), TrendPeriodSummary {});
}

void tst_Trends::durationTexts_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("negative") << qint64(-5) << "0min";
    QTest::newRow("under a minute") << qint64(59) << "0min";
    QTest::newRow("a minute") << qint64(60) << "1min";
    QTest::newRow("under an hour") << qint64(3599) << "59min";
    QTest::newRow("an hour") << qint64(3600) << "1h";
    QTest::newRow("hour and minute") << qint64(3660) << "1h 1min";
    QTest::newRow("under two hours") << qint64(7199) << "1h 59min";
    // Hours are not carried into days, and the 59 seconds left over are dropped, not rounded up.
    QTest::newRow("over a day") << qint64(26 * 3600 + 5 * 60 + 59) << "26h 5min";
}

void tst_Trends::durationTexts()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    MoreUI::setForceCurrentLocale(QStringLiteral("en_US"));
    QCOMPARE(formatDuration(seconds), text);
}

void tst_Trends::unitTextsFollowTheLocale()
{
    MoreUI::setForceCurrentLocale(QStringLiteral("de_DE")); // no German tables: English
    QCOMPARE(formatDuration(3660), "1h 1min");
    // The identifier remains the locale asked for even when the texts fall back to English.
    QCOMPARE(StatsDurationUnit::units().localeIdentifier, "de_DE");

    MoreUI::setForceCurrentLocale(QStringLiteral("ru_RU"));
    QCOMPARE(formatDuration(3660), "1ч 1мин");
    MoreUI::setForceCurrentLocale(QStringLiteral("uk"));
    QCOMPARE(formatDuration(7200), "2год");
    QCOMPARE(StatsDurationUnit::units().localeIdentifier, "uk");
    // Lifts the forced locale, so that it does not reach beyond this test.
    MoreUI::setForceCurrentLocale(std::nullopt);
}

QTEST_GUILESS_MAIN(tst_Trends)
#include "tst_Trends.moc"
