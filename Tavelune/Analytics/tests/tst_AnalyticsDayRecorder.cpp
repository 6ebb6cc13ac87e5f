/*
 * Checks how AnalyticsDayRecorder splits features, sounds, tracks and audible seconds by local
 * day. Each test drives a recorder with explicit times, so nothing waits for a real clock, and
 * reads the result back through an AnalyticsState on the same defaults suite. Before every test,
 * and every data row, init() empties that suite and turns the switch on again, so the exact sums
 * below start from zero.
 */
#include "Platform/UserDefaults.h"
#include "Tavelune/Analytics/AnalyticsDayRecorder.h"

#include <QTest>

#include <ctime>

using namespace Tavelune;
using namespace Qt::StringLiterals;

namespace {

QDateTime at(const QString &local)
{
    // The strings carry no offset, so they are read as local time and mean Berlin time only once
    // initTestCase() has set the zone.
    return QDateTime::fromString(local, Qt::ISODate);
}

Platform::UserDefaults &defaults()
{
    return Platform::UserDefaults::suite(u"analytics-recorder-test"_s);
}

} // namespace

class tst_AnalyticsDayRecorder : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        qputenv("TZ", "Europe/Berlin");
        // Makes the C library read the changed TZ; the 23 and 25 hour days below depend on it.
        tzset();
    }
    void init()
    {
        for (const QString &key : defaults().keys())
            defaults().removeObject(key);
        m_enabled = true;
    }

    void featuresOncePerDay();
    void soundsAndTracks();
    void switchedOffWritesNothing();
    void meterAcrossMidnight_data();
    void meterAcrossMidnight();
    void sleepIsNotCounted();
    void checkpointAndRestart();

private:
    AnalyticsDayRecorder recorder()
    {
        // The lambda reads m_enabled at each call, so a test can flip the switch under a recorder
        // that already exists.
        return AnalyticsDayRecorder(m_state, std::nullopt, [this] { return m_enabled; });
    }
    double meter(AnalyticsMeter which, const QString &day) const { return m_state.meterSeconds(which, day); }

    AnalyticsState m_state { defaults() };
    bool m_enabled = true;
};

void tst_AnalyticsDayRecorder::featuresOncePerDay()
{
    AnalyticsDayRecorder r = recorder();
    // The result is true only for the first note of a local day: 23:30 is a repeat, while one
    // second past midnight opens a new day.
    QVERIFY(r.noteFeature(AnalyticsDayFeature::adjusted, at(u"2026-03-10T23:00:00"_s)));
    QVERIFY(!r.noteFeature(AnalyticsDayFeature::adjusted, at(u"2026-03-10T23:30:00"_s)));
    QVERIFY(r.noteFeature(AnalyticsDayFeature::adjusted, at(u"2026-03-11T00:00:01"_s)));
    QCOMPARE(m_state.dayFeatures(u"2026-03-10"_s), QSet { AnalyticsDayFeature::adjusted });
    QCOMPARE(m_state.dayFeatures(u"2026-03-11"_s), QSet { AnalyticsDayFeature::adjusted });
    // A new recorder (a new run) finds the day's feature already stored.
    AnalyticsDayRecorder next = recorder();
    QVERIFY(!next.noteFeature(AnalyticsDayFeature::adjusted, at(u"2026-03-11T10:00:00"_s)));
}

void tst_AnalyticsDayRecorder::soundsAndTracks()
{
    AnalyticsDayRecorder r = recorder();
    r.noteSounds({ AnalyticsSound::whiteNoise, AnalyticsSound::rain }, at(u"2026-03-10T10:00:00"_s));
    const QVariant before = defaults().object(u"analytics.daySounds"_s);
    // Rain is already in the day's list, so the raw stored value must stay equal to the copy taken
    // before.
    r.noteSounds({ AnalyticsSound::rain }, at(u"2026-03-10T11:00:00"_s));
    QCOMPARE(defaults().object(u"analytics.daySounds"_s), before);
    // The names come back as rain, white_noise, although the call above lists white noise first.
    QCOMPARE(m_state.dayValues(u"analytics.daySounds"_s, u"2026-03-10"_s),
        (QStringList { u"rain"_s, u"white_noise"_s }));
    const QString track = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    r.noteTrack(track, at(u"2026-03-10T11:00:00"_s));
    r.noteTrack(track, at(u"2026-03-10T12:00:00"_s));
    QCOMPARE(m_state.dayValues(u"analytics.dayLofiTracks"_s, u"2026-03-10"_s), QStringList { track });
}

void tst_AnalyticsDayRecorder::switchedOffWritesNothing()
{
    m_enabled = false;
    AnalyticsDayRecorder r = recorder();
    QVERIFY(!r.noteFeature(AnalyticsDayFeature::lofi, at(u"2026-03-10T10:00:00"_s)));
    r.noteSounds({ AnalyticsSound::rain }, at(u"2026-03-10T10:00:00"_s));
    r.noteTrack(u"A"_s, at(u"2026-03-10T10:00:00"_s));
    // A full hour passes between opening and closing here, yet the suite must still hold no key at
    // all, not even an empty entry.
    r.setAudible(AnalyticsMeter::sounds, true, at(u"2026-03-10T10:00:00"_s));
    r.setAudible(AnalyticsMeter::sounds, false, at(u"2026-03-10T11:00:00"_s));
    QVERIFY(defaults().keys().isEmpty());
    // The meter still opened and closed: switching on later counts only new time.
    m_enabled = true;
    // Closing a meter that is already closed adds nothing. Had the one opened at 10:00 stayed
    // open, two hours, or 7200 seconds, would appear here.
    r.setAudible(AnalyticsMeter::sounds, false, at(u"2026-03-10T12:00:00"_s));
    QCOMPARE(meter(AnalyticsMeter::sounds, u"2026-03-10"_s), 0.0);
}

void tst_AnalyticsDayRecorder::meterAcrossMidnight_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("days");
    QTest::addColumn<QList<double>>("seconds");
    // 23:30 to midnight is 30 minutes, or 1800 seconds, for the first day; the 15 minutes after it
    // give the second day 900.
    QTest::newRow("over midnight") << u"2026-03-10T23:30:00"_s << u"2026-03-11T00:15:00"_s
                                   << QStringList { u"2026-03-10"_s, u"2026-03-11"_s }
                                   << QList<double> { 1800, 900 };
    // Only the last 96 hours of five days count, split by local day; their
    // first half day falls on a fifth day, which the store does not keep.
    QTest::newRow("five days") << u"2026-03-10T12:00:00"_s << u"2026-03-15T12:00:00"_s
                               << QStringList { u"2026-03-10"_s, u"2026-03-11"_s, u"2026-03-12"_s,
                                      u"2026-03-13"_s, u"2026-03-14"_s, u"2026-03-15"_s }
                               << QList<double> { 0, 0, 86400, 86400, 86400, 43200 };
    // The night the clocks go back has 25 hours; the one they go forward 23.
    QTest::newRow("fall back") << u"2026-10-24T23:00:00"_s << u"2026-10-26T01:00:00"_s
                               << QStringList { u"2026-10-24"_s, u"2026-10-25"_s, u"2026-10-26"_s }
                               << QList<double> { 3600, 90000, 3600 };
    // The middle day is 23 * 3600 = 82800 seconds; splitting by fixed 24 hour steps would give
    // 86400 and push the later boundary off midnight.
    QTest::newRow("spring forward") << u"2026-03-28T23:00:00"_s << u"2026-03-30T01:00:00"_s
                                    << QStringList { u"2026-03-28"_s, u"2026-03-29"_s, u"2026-03-30"_s }
                                    << QList<double> { 3600, 82800, 3600 };
}

void tst_AnalyticsDayRecorder::meterAcrossMidnight()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, days);
    QFETCH(QList<double>, seconds);
    AnalyticsDayRecorder r = recorder();
    r.setAudible(AnalyticsMeter::sounds, true, at(from));
    // If this call moved the start, the first row would lose ten minutes and show 1200 seconds
    // instead of 1800 on 10 March.
    r.setAudible(AnalyticsMeter::sounds, true, at(from).addSecs(600)); // already audible: keeps its start
    r.setAudible(AnalyticsMeter::sounds, false, at(to));
    for (int i = 0; i < days.size(); ++i)
        QCOMPARE(meter(AnalyticsMeter::sounds, days[i]), seconds[i]);
    // The two meters are kept apart: time on sounds must not leak into lofi.
    QCOMPARE(meter(AnalyticsMeter::lofi, days.first()), 0.0);
}

void tst_AnalyticsDayRecorder::sleepIsNotCounted()
{
    AnalyticsDayRecorder r = recorder();
    r.setAudible(AnalyticsMeter::sounds, true, at(u"2026-03-10T10:00:00"_s));
    r.systemWillSleep(at(u"2026-03-10T10:20:00"_s));
    // A second sleep notice must not add the ten minutes since the first, as the meter is already
    // held.
    r.systemWillSleep(at(u"2026-03-10T10:30:00"_s));
    // Music that starts while asleep counts from the wake.
    r.setAudible(AnalyticsMeter::lofi, true, at(u"2026-03-10T10:40:00"_s));
    r.systemDidWake(at(u"2026-03-10T11:00:00"_s));
    // A repeated wake must not move the start either; doing so would drop the five minutes from
    // 11:00 to 11:05.
    r.systemDidWake(at(u"2026-03-10T11:05:00"_s));
    r.setAudible(AnalyticsMeter::sounds, false, at(u"2026-03-10T11:10:00"_s));
    r.setAudible(AnalyticsMeter::lofi, false, at(u"2026-03-10T11:30:00"_s));
    // Sounds ran from 10:00 to 10:20 and from 11:00 to 11:10, so 1200 + 600 = 1800. Lofi counts
    // from 11:00 to 11:30, also 1800.
    QCOMPARE(meter(AnalyticsMeter::sounds, u"2026-03-10"_s), 1800.0);
    QCOMPARE(meter(AnalyticsMeter::lofi, u"2026-03-10"_s), 1800.0);

    // Silent while held: nothing is written.
    r.setAudible(AnalyticsMeter::sounds, true, at(u"2026-03-10T12:00:00"_s));
    // Sleep comes at the same moment as the start, so no time has built up; the change to silent
    // at 13:00 then keeps the wake from reopening the meter.
    r.systemWillSleep(at(u"2026-03-10T12:00:00"_s));
    r.setAudible(AnalyticsMeter::sounds, false, at(u"2026-03-10T13:00:00"_s));
    r.systemDidWake(at(u"2026-03-10T14:00:00"_s));
    QCOMPARE(meter(AnalyticsMeter::sounds, u"2026-03-10"_s), 1800.0);
}

void tst_AnalyticsDayRecorder::checkpointAndRestart()
{
    AnalyticsDayRecorder r = recorder();
    // With no meter open, a checkpoint must not create any key.
    r.checkpoint(at(u"2026-03-10T09:00:00"_s));
    QVERIFY(defaults().keys().isEmpty());
    r.setAudible(AnalyticsMeter::lofi, true, at(u"2026-03-10T10:00:00"_s));
    // A checkpoint stores the time so far and leaves the meter open, so the next stretch is
    // counted from 10:10 and not again from 10:00.
    r.checkpoint(at(u"2026-03-10T10:10:00"_s));
    QCOMPARE(meter(AnalyticsMeter::lofi, u"2026-03-10"_s), 600.0);
    r.restartOpenMeters(at(u"2026-03-10T10:30:00"_s)); // the 20 minutes before are dropped
    r.setAudible(AnalyticsMeter::lofi, false, at(u"2026-03-10T10:35:00"_s));
    // 600 seconds from the checkpoint plus 300 from 10:30 to 10:35.
    QCOMPARE(meter(AnalyticsMeter::lofi, u"2026-03-10"_s), 900.0);
}

QTEST_GUILESS_MAIN(tst_AnalyticsDayRecorder)
#include "tst_AnalyticsDayRecorder.moc"
