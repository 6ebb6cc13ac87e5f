/*
 * Checks how once-only latches, daily counts, daily value sets and daily meters are kept in the
 * defaults store. The tests look at the answers of the calls and also at the stored keys, because
 * the store is what carries this state into the next run. Days are written as ISO dates, whose
 * text order is also their date order, so sorted map keys come out oldest first. init() empties
 * the suite, so each test and data row starts without latches or counts.
 */
#include "Platform/UserDefaults.h"
#include "Tavelune/Analytics/AnalyticsState.h"

#include <QTest>

#include <ctime>

using namespace Tavelune;
using namespace Qt::StringLiterals;

namespace {

// The strings carry no offset, so they are read as local time in the zone that initTestCase()
// sets.
QDateTime at(const QString &local)
{
    return QDateTime::fromString(local, Qt::ISODate);
}

const QString features = QString::fromLatin1(AnalyticsState::dayFeaturesKey);

} // namespace

class tst_AnalyticsState : public QObject
{
    Q_OBJECT
private slots:
    // The daily limit turns on the local date, so the zone is fixed before the first time is
    // parsed.
    void initTestCase()
    {
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
    // The rows of perDayLimit() use the same two cap keys; without clearing between rows, one
    // row's count would run on into the next.
    void init()
    {
        for (const QString &key : defaults().keys())
            defaults().removeObject(key);
    }

    void onceLatchLetsOneThrough();
    void perDayLimit_data();
    void perDayLimit();
    void daySetsStaySortedAndDistinct();
    void daySetsKeepFourDays();
    void malformedDaySetsReadEmpty();
    void metersGrowOnly();

private:
    // Static, so that a lambda without a capture, as in daySetsKeepFourDays(), can call it.
    static Platform::UserDefaults &defaults()
    {
        return Platform::UserDefaults::suite(u"analytics-state-test"_s);
    }
};

void tst_AnalyticsState::onceLatchLetsOneThrough()
{
    const auto limit = AnalyticsSendLimit::once(u"onboarding_started"_s);
    {
        AnalyticsState state(defaults());
        QVERIFY(state.admit(limit, u"onboarding_started"_s, at(u"2026-03-10T10:00:00"_s)));
        QVERIFY(!state.admit(limit, u"onboarding_started"_s, at(u"2026-03-10T10:00:01"_s)));
    }
    // A new run over the same store keeps the latch, on any day.
    AnalyticsState again(defaults());
    QVERIFY(!again.admit(limit, u"onboarding_started"_s, at(u"2027-01-01T10:00:00"_s)));
    // The latch is a plain boolean stored under the event's name, which is how it outlives the
    // first state object.
    QVERIFY(defaults().boolValue(u"analytics.latch.onboarding_started"_s));
}

// Each letter of answers is the result of one attempt, t for admitted and f for refused. The count
// is the one stored after the last attempt.
void tst_AnalyticsState::perDayLimit_data()
{
    QTest::addColumn<int>("max");
    QTest::addColumn<QStringList>("times");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<qint64>("count");
    // Three attempts pass on the 10th, the last a second before midnight, and the fourth is
    // refused. Midnight starts a new day, so the fifth passes and the count is 1 again.
    QTest::newRow("three a day, then the next day")
        << 3
        << QStringList { u"2026-03-10T08:00:00"_s, u"2026-03-10T12:00:00"_s, u"2026-03-10T23:59:59"_s,
               u"2026-03-10T23:59:59"_s, u"2026-03-11T00:00:00"_s }
        << u"tttft"_s << qint64(1);
    // A day that differs from the stored one resets the count, even if it is earlier. The attempt
    // on the 9th therefore leaves 1, not 3.
    QTest::newRow("clock set back counts as another day")
        << 3 << QStringList { u"2026-03-10T08:00:00"_s, u"2026-03-10T09:00:00"_s, u"2026-03-09T09:00:00"_s }
        << u"ttt"_s << qint64(1);
    QTest::newRow("five a day") << 5 << QStringList(6, u"2026-03-10T08:00:00"_s) << u"tttttf"_s << qint64(5);
    QTest::newRow("none a day") << 0 << QStringList { u"2026-03-10T08:00:00"_s, u"2026-03-10T09:00:00"_s }
                                << u"ff"_s << qint64(0);
}

void tst_AnalyticsState::perDayLimit()
{
    QFETCH(int, max);
    QFETCH(QStringList, times);
    QFETCH(QString, answers);
    QFETCH(qint64, count);
    AnalyticsState state(defaults());
    QString got;
    for (const QString &time : times)
        got += state.admit(AnalyticsSendLimit::perDay(max), u"daily_usage"_s, at(time)) ? u't' : u'f';
    QCOMPARE(got, answers);
    QCOMPARE(defaults().integer(u"analytics.cap.daily_usage.count"_s), count);
    // This holds for the row with a limit of 0 too: the day is stored even when both attempts are
    // refused.
    QCOMPARE(
        defaults().string(u"analytics.cap.daily_usage.day"_s), at(times.last()).date().toString(Qt::ISODate));
}

// An insert returns true when it adds a value and false when the value is already there. Rain goes
// in before clock but is read back after it, as the set is kept sorted.
void tst_AnalyticsState::daySetsStaySortedAndDistinct()
{
    AnalyticsState state(defaults());
    QVERIFY(state.insertDayValue(u"rain"_s, u"analytics.daySounds"_s, u"2026-03-10"_s));
    QVERIFY(state.insertDayValue(u"clock"_s, u"analytics.daySounds"_s, u"2026-03-10"_s));
    // Taken before the repeated insert, to show that a duplicate leaves the stored object
    // unchanged.
    const QVariant before = defaults().object(u"analytics.daySounds"_s);
    QVERIFY(!state.insertDayValue(u"rain"_s, u"analytics.daySounds"_s, u"2026-03-10"_s));
    QCOMPARE(defaults().object(u"analytics.daySounds"_s), before);
    QCOMPARE(
        state.dayValues(u"analytics.daySounds"_s, u"2026-03-10"_s), (QStringList { u"clock"_s, u"rain"_s }));
    QCOMPARE(state.daySounds(u"2026-03-10"_s), (QSet { AnalyticsSound::clock, AnalyticsSound::rain }));
    QVERIFY(state.dayValues(u"analytics.daySounds"_s, u"2026-03-11"_s).isEmpty());

    QVERIFY(state.noteDayFeature(AnalyticsDayFeature::statsOpened, u"2026-03-10"_s));
    // Features are stored by wire name, so the raw values hold stats_opened where the caller
    // passed an enum value.
    QCOMPARE(state.dayValues(features, u"2026-03-10"_s), QStringList { u"stats_opened"_s });
    QVERIFY(!state.noteDayFeature(AnalyticsDayFeature::statsOpened, u"2026-03-10"_s));
}

void tst_AnalyticsState::daySetsKeepFourDays()
{
    AnalyticsState state(defaults());
    // The fifth day pushes out the oldest: after the 5th is added, the 2nd to the 5th remain. Each
    // insert still returns true, since its own day is among the four newest.
    for (const QString &day :
        { u"2026-03-01"_s, u"2026-03-02"_s, u"2026-03-03"_s, u"2026-03-04"_s, u"2026-03-05"_s })
        QVERIFY(state.insertDayValue(u"x"_s, features, day));
    // Reads the store afresh on each call; QVariantMap returns its keys in ascending order.
    const auto kept = [] { return defaults().dictionary(features).value_or(QVariantMap {}).keys(); };
    QCOMPARE(kept(), (QStringList { u"2026-03-02"_s, u"2026-03-03"_s, u"2026-03-04"_s, u"2026-03-05"_s }));
    // A day older than the kept ones is pruned again at once: nothing was added.
    QVERIFY(!state.insertDayValue(u"x"_s, features, u"2026-02-20"_s));
    QCOMPARE(kept(), (QStringList { u"2026-03-02"_s, u"2026-03-03"_s, u"2026-03-04"_s, u"2026-03-05"_s }));

    // Meters follow the same four-day rule under a key of their own.
    for (const QString &day :
        { u"2026-03-01"_s, u"2026-03-02"_s, u"2026-03-03"_s, u"2026-03-04"_s, u"2026-03-05"_s })
        state.addMeterSeconds(AnalyticsMeter::lofi, day, 10);
    QCOMPARE(defaults().dictionary(QString::fromLatin1(AnalyticsState::dayMetersKey))->keys(),
        (QStringList { u"2026-03-02"_s, u"2026-03-03"_s, u"2026-03-04"_s, u"2026-03-05"_s }));
}

void tst_AnalyticsState::malformedDaySetsReadEmpty()
{
    defaults().set(features,
        QVariantMap { { u"2026-03-10"_s, QVariantList { u"lofi"_s, u"no_such_feature"_s } },
            { u"2026-03-11"_s, QVariantList { u"lofi"_s } } });
    AnalyticsState state(defaults());
    // A name that is no feature is skipped, and stays stored.
    QCOMPARE(state.dayFeatures(u"2026-03-10"_s), QSet { AnalyticsDayFeature::lofi });
    QCOMPARE(state.dayValues(features, u"2026-03-10"_s).size(), 2);

    // One day whose value is not a list makes the whole map read as empty, so the well-formed 11th
    // is lost as well.
    defaults().set(
        features, QVariantMap { { u"2026-03-10"_s, 5 }, { u"2026-03-11"_s, QVariantList { u"lofi"_s } } });
    QVERIFY(state.dayFeatures(u"2026-03-11"_s).isEmpty());
    QVERIFY(state.noteDayFeature(AnalyticsDayFeature::sounds, u"2026-03-12"_s));
    // The next write starts from that empty reading, so it replaces the malformed map and leaves
    // the new day alone in it.
    QCOMPARE(defaults().dictionary(features)->keys(), QStringList { u"2026-03-12"_s });

    defaults().set(
        QString::fromLatin1(AnalyticsState::dayMetersKey), QVariantMap { { u"2026-03-10"_s, u"x"_s } });
    // A stored meter entry of the wrong type reads as zero.
    QCOMPARE(state.meterSeconds(AnalyticsMeter::sounds, u"2026-03-10"_s), 0.0);
}

void tst_AnalyticsState::metersGrowOnly()
{
    AnalyticsState state(defaults());
    QCOMPARE(state.meterSeconds(AnalyticsMeter::sounds, u"2026-03-10"_s), 0.0);
    // A negative amount on a new meter gives 0 and not -5, yet the day's entry is created, as the
    // next check shows.
    QCOMPARE(state.addMeterSeconds(AnalyticsMeter::sounds, u"2026-03-10"_s, -5), 0.0);
    QVERIFY(
        defaults().dictionary(QString::fromLatin1(AnalyticsState::dayMetersKey))->contains(u"2026-03-10"_s));
    QCOMPARE(state.addMeterSeconds(AnalyticsMeter::sounds, u"2026-03-10"_s, 90), 90.0);
    // The call returns the new total: 90 + 30 = 120. The -30 that follows leaves it at 120,
    // because a meter does not go down.
    QCOMPARE(state.addMeterSeconds(AnalyticsMeter::sounds, u"2026-03-10"_s, 30), 120.0);
    QCOMPARE(state.addMeterSeconds(AnalyticsMeter::sounds, u"2026-03-10"_s, -30), 120.0);
    // Meters of the same day are separate, so seconds added for sounds do not appear under lofi.
    QCOMPARE(state.meterSeconds(AnalyticsMeter::lofi, u"2026-03-10"_s), 0.0);
    QCOMPARE(state.meterSeconds(AnalyticsMeter::sounds, u"2026-03-10"_s), 120.0);
}

QTEST_GUILESS_MAIN(tst_AnalyticsState)
#include "tst_AnalyticsState.moc"
