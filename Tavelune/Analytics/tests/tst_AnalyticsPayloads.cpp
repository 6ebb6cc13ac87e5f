/*
 * Pins the values that leave the program: bucket labels, event names and parameters, send limits,
 * the figures of a day and the days still due. The tests call these functions directly, with no
 * service, client or stored state. Most cases sit on a boundary, because a shifted limit would
 * quietly change what a label means. Sessions made by session() go through
 * AnalyticsDailyUsage::make() to become figures, and parameters() turns figures into text.
 */
#include "Tavelune/Analytics/AnalyticsBuckets.h"
#include "Tavelune/Analytics/AnalyticsDailyUsage.h"
#include "Tavelune/Analytics/AnalyticsEvent.h"

#include <QTest>

#include <ctime>

using namespace Tavelune;
using namespace Qt::StringLiterals;

namespace {

// Builds a session with a fresh id; the project is absent and legacy is off unless the caller says
// otherwise.
TimerSession session(const QString &day, SessionType type, SessionStatus status, qint64 planned,
    std::optional<QUuid> project = std::nullopt, bool legacy = false)
{
    TimerSession s;
    s.id = QUuid::createUuid();
    s.localDateKey = day;
    s.type = type;
    s.status = status;
    s.plannedDurationSec = planned;
    // Active time equals planned time even for shortened or cancelled sessions, so these tests
    // tell them apart by status alone.
    s.activeDurationSec = planned;
    s.projectId = project;
    s.legacy = legacy;
    return s;
}

} // namespace

class tst_AnalyticsPayloads : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The day keys around the clock changes in pendingDays_data() need a zone that has such
        // changes.
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }

    void buckets_data();
    void buckets();
    void events_data();
    void events();
    void wireNamesOfTheShell();
    void dayFigures();
    void emptyDay();
    void dailyParameters();
    void pendingDays_data();
    void pendingDays();
};

void tst_AnalyticsPayloads::buckets_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<qint64>("a");
    QTest::addColumn<qint64>("b");
    QTest::addColumn<QString>("text");
    // Only share uses b. Durations are in seconds but labelled in minutes, and a lower bound
    // belongs to its bucket: 899 gives <15, 900 gives 15-30. A share is b divided by a, not by
    // their sum: 1 against 10 is 10 percent and gives 10-20, whereas 1 of 11 would be <10. With a
    // at zero, b at zero gives 0 and a positive b gives 50+. Negative durations and counts fall to
    // 0, while an unlisted length becomes other.
    const struct
    {
        const char *form;
        qint64 a, b;
        const char *text;
    } cases[] = {
        { "duration", -5, 0, "0" },
        { "duration", 0, 0, "0" },
        { "duration", 1, 0, "<15" },
        { "duration", 899, 0, "<15" },
        { "duration", 900, 0, "15-30" },
        { "duration", 1799, 0, "15-30" },
        { "duration", 1800, 0, "30-60" },
        { "duration", 3599, 0, "30-60" },
        { "duration", 3600, 0, "60-120" },
        { "duration", 7200, 0, "120-180" },
        { "duration", 10800, 0, "180-240" },
        { "duration", 14400, 0, "240-360" },
        { "duration", 21599, 0, "240-360" },
        { "duration", 21600, 0, "360+" },
        { "share", 10, 0, "0" },
        { "share", 0, 0, "0" },
        { "share", 0, 3, "50+" },
        { "share", 100, 9, "<10" },
        { "share", 10, 1, "10-20" },
        { "share", 10, 2, "20-30" },
        { "share", 10, 3, "30-50" },
        { "share", 10, 5, "50+" },
        { "share", 10, 30, "50+" },
        { "count", -1, 0, "0" },
        { "count", 0, 0, "0" },
        { "count", 1, 0, "1" },
        { "count", 4, 0, "4" },
        { "count", 5, 0, "5-6" },
        { "count", 6, 0, "5-6" },
        { "count", 7, 0, "7-8" },
        { "count", 9, 0, "9-12" },
        { "count", 12, 0, "9-12" },
        { "count", 13, 0, "13+" },
        { "projects", 0, 0, "0" },
        { "projects", 3, 0, "3" },
        { "projects", 4, 0, "4-5" },
        { "projects", 6, 0, "6-10" },
        { "projects", 10, 0, "6-10" },
        { "projects", 11, 0, "11+" },
        { "small", 0, 0, "0" },
        { "small", 3, 0, "3" },
        { "small", 4, 0, "4+" },
        { "small", 40, 0, "4+" },
        { "length", 25, 0, "25" },
        { "length", 90, 0, "90" },
        { "length", 5, 0, "5" },
        { "length", 40, 0, "other" },
        { "length", 0, 0, "other" },
    };
    // The row name is made of the form and both numbers, such as "share 10 3", so a failure points
    // at its case.
    for (const auto &c : cases)
        QTest::addRow("%s %lld %lld", c.form, c.a, c.b)
            << QString::fromLatin1(c.form) << c.a << c.b << QString::fromLatin1(c.text);
}

void tst_AnalyticsPayloads::buckets()
{
    QFETCH(QString, form);
    QFETCH(qint64, a);
    QFETCH(qint64, b);
    QFETCH(QString, text);
    // A form not named here falls through to lengthLabel(), so a new form needs its own branch as
    // well as its rows.
    const QString got = form == u"duration"_s ? durationBucket(a)
        : form == u"share"_s                  ? shareBucket(a, b)
        : form == u"count"_s                  ? countBucket(a)
        : form == u"projects"_s               ? projectCountBucket(a)
        : form == u"small"_s                  ? smallCountBucket(a)
                                              : lengthLabel(a);
    QCOMPARE(got, text);
}

void tst_AnalyticsPayloads::events_data()
{
    QTest::addColumn<AnalyticsEvent>("event");
    QTest::addColumn<QString>("name");
    QTest::addColumn<AnalyticsParameters>("parameters");
    QTest::addColumn<AnalyticsSendLimit>("limit");
    QTest::newRow("started") << AnalyticsEvent::onboardingStarted() << u"onboarding_started"_s
                             << AnalyticsParameters {} << AnalyticsSendLimit::once(u"onboarding_started"_s);
    // The once key is the event name without the page, the same as in the settings row, so
    // finishing on another page shares the one send.
    QTest::newRow("completed on welcome")
        << AnalyticsEvent::onboardingCompleted(AnalyticsOnboardingPage::welcome) << u"onboarding_completed"_s
        << AnalyticsParameters { { u"last_page"_s, u"welcome"_s } }
        << AnalyticsSendLimit::once(u"onboarding_completed"_s);
    QTest::newRow("completed on settings")
        << AnalyticsEvent::onboardingCompleted(AnalyticsOnboardingPage::settings) << u"onboarding_completed"_s
        << AnalyticsParameters { { u"last_page"_s, u"settings"_s } }
        << AnalyticsSendLimit::once(u"onboarding_completed"_s);
    QTest::newRow("rate") << AnalyticsEvent::rateAppClicked(AnalyticsRateSource::whatsNew)
                          << u"rate_app_clicked"_s << AnalyticsParameters { { u"source"_s, u"whats_new"_s } }
                          << AnalyticsSendLimit::perDay(5);
    // A default usage is enough here, as the row only checks that the event passes its parameters
    // on; dailyParameters() checks their content.
    const AnalyticsDailyUsage usage;
    QTest::newRow("daily") << AnalyticsEvent::dailyUsage(usage) << u"daily_usage"_s << usage.parameters()
                           << AnalyticsSendLimit::perDay(3);
}

void tst_AnalyticsPayloads::events()
{
    QFETCH(AnalyticsEvent, event);
    QFETCH(QString, name);
    QFETCH(AnalyticsParameters, parameters);
    QFETCH(AnalyticsSendLimit, limit);
    QCOMPARE(event.name(), name);
    QCOMPARE(event.parameters(), parameters);
    QVERIFY(event.sendLimit() == limit);
    // These do not depend on the event, so the same pair is expected for every row.
    QCOMPARE(analyticsCommonParameters(),
        (AnalyticsParameters { { u"channel"_s, u"linux"_s }, { u"schema_version"_s, u"2"_s } }));
}

void tst_AnalyticsPayloads::wireNamesOfTheShell()
{
    // fromWire() returns an empty optional for what it does not accept, so each case is tested as
    // present or absent before its content is read.
    const auto completed
        = AnalyticsEvent::fromWire(u"onboarding_completed"_s, { { u"last_page"_s, u"settings"_s } });
    QVERIFY(completed);
    QCOMPARE(completed->parameters().value(u"last_page"_s), u"settings"_s);
    QVERIFY(AnalyticsEvent::fromWire(u"onboarding_started"_s, {}));
    QVERIFY(AnalyticsEvent::fromWire(u"rate_app_clicked"_s, { { u"source"_s, u"whats_new"_s } }));
    // A known name is not enough: the page must be a known one too.
    QVERIFY(!AnalyticsEvent::fromWire(u"onboarding_completed"_s, { { u"last_page"_s, u"elsewhere"_s } }));
    // The daily summary is a real event, but it cannot be requested by name from outside.
    QVERIFY(!AnalyticsEvent::fromWire(u"daily_usage"_s, {}));
    QVERIFY(!AnalyticsEvent::fromWire(u"anything"_s, {}));
    // Names match exactly, with case: "Rain" is refused although the rain sound exists.
    QVERIFY(!analyticsSound(u"Rain"_s));
    QVERIFY(analyticsSound(u"white_noise"_s) == AnalyticsSound::whiteNoise);
    QVERIFY(analyticsSound(Murmel::binaural) == AnalyticsSound::binaural);
    QVERIFY(analyticsSound(Murmel::pinkNoise) == AnalyticsSound::pinkNoise);
    QVERIFY(!analyticsDayFeature(u"stats"_s));
}

void tst_AnalyticsPayloads::dayFigures()
{
    const QString day = u"2026-03-10"_s;
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    using T = SessionType;
    using S = SessionStatus;
    // The two rows of 9 March would change the results if the day filter failed: a third plain
    // 3000 would win the top length, and the shortened one would raise both the early stops and
    // the active projects.
    const std::vector<TimerSession> sessions {
        session(day, T::work, S::completed, 1500, a),
        session(day, T::work, S::completed, 1500),
        session(day, T::work, S::completed, 3000, b),
        session(day, T::work, S::completed, 3000),
        session(day, T::work, S::completed, 3000, std::nullopt, true), // legacy: not a plan
        session(day, T::work, S::completed, 0),
        session(day, T::work, S::shortened, 1500, a),
        session(day, T::work, S::cancelled, 1500, QUuid::createUuid()),
        session(day, T::break_, S::completed, 300, QUuid::createUuid()),
        session(u"2026-03-09"_s, T::work, S::shortened, 3000, QUuid::createUuid()),
        session(u"2026-03-09"_s, T::work, S::completed, 3000),
    };
    const AnalyticsDailyUsage usage = AnalyticsDailyUsage::make(sessions, day, { .projectsTotal = 7 });
    // 1500 and 3000 each occur twice among the plans that count, and the tie goes to 1500.
    // Counting the legacy session would give 3000 a third vote.
    QCOMPARE(usage.topCompletedFocusSeconds, std::optional<qint64>(1500));
    // Projects a and b. The projects of the cancelled session and of the break do not count.
    QCOMPARE(usage.projectsActive, 2);
    // Two completed sessions and the shortened one carry a project; sessions are counted here, so
    // project a counts twice.
    QCOMPARE(usage.sessionsWithProject, 3);
    // Only the shortened session of the day; a cancelled one is not an early stop.
    QCOMPARE(usage.focusStoppedEarly, 1);
    QCOMPARE(usage.breakSessions, 1);
    // Passed in by the caller and kept as it is, not worked out from the sessions.
    QCOMPARE(usage.projectsTotal, 7);
    QCOMPARE(usage.parameters().value(u"focus_len_top"_s), u"25"_s);

    // 1530 seconds are 25.5 minutes. The length must not be cut down to 25, so the label is other.
    const std::vector<TimerSession> odd { session(day, T::work, S::completed, 1530) };
    QCOMPARE(AnalyticsDailyUsage::make(odd, day, {}).parameters().value(u"focus_len_top"_s), u"other"_s);
}

void tst_AnalyticsPayloads::emptyDay()
{
    const AnalyticsDailyUsage usage = AnalyticsDailyUsage::make({}, u"2026-03-10"_s, {});
    QCOMPARE(usage.focusSessions, 0);
    QCOMPARE(usage.breakSessions, 0);
    const AnalyticsParameters p = usage.parameters();
    // No completed focus session means no top length, which is kept apart from other, the label
    // for an unlisted length.
    QCOMPARE(p.value(u"focus_len_top"_s), u"none"_s);
    QCOMPARE(p.value(u"projects_active"_s), u"0"_s);
    QCOMPARE(p.value(u"sessions_with_project"_s), u"0"_s);
    QCOMPARE(p.value(u"focus_stopped_early"_s), u"0"_s);
    QCOMPARE(p.value(u"break_ratio"_s), u"0"_s);
    // 24 entries for the day and 8 for the settings. An empty day still sends them all; only the
    // snd_ keys are missing.
    QCOMPARE(p.size(), 24 + 8);
}

void tst_AnalyticsPayloads::dailyParameters()
{
    AnalyticsDailyUsage usage;
    // No focus but ten minutes of break: the ratio cannot be divided and must land in 50+.
    usage.focusSeconds = 0;
    usage.breakSeconds = 600;
    usage.focusLengthMinutes = 25;
    usage.breakLengthMinutes = 7;
    usage.features
        = { AnalyticsDayFeature::lofi, AnalyticsDayFeature::whatsNewOpened, AnalyticsDayFeature::imported };
    usage.sounds = { AnalyticsSound::rain, AnalyticsSound::whiteNoise };
    usage.soundsSeconds = 1000;
    usage.lofiTracks = 5;
    // The switches alternate between true and false, so swapping two neighbours in the struct or
    // in the output would show up below.
    usage.settings = { AnalyticsIconMode::menubar, true, false, true, false, true, false, true };
    const AnalyticsParameters p = usage.parameters();
    QCOMPARE(p.value(u"break_ratio"_s), u"50+"_s);
    QCOMPARE(p.value(u"focus_len"_s), u"25"_s);
    QCOMPARE(p.value(u"break_len"_s), u"other"_s);
    QCOMPARE(p.value(u"lofi"_s), u"1"_s);
    // The flag comes from the feature set, which lacks sounds here, and not from the sound list or
    // its seconds.
    QCOMPARE(p.value(u"sounds"_s), u"0"_s);
    QCOMPARE(p.value(u"whatsnew_opened"_s), u"1"_s);
    QCOMPARE(p.value(u"imported"_s), u"1"_s);
    QCOMPARE(p.value(u"exported"_s), u"0"_s);
    QCOMPARE(p.value(u"sound_kinds"_s), u"2"_s);
    // 1000 seconds are 16 minutes 40 seconds.
    QCOMPARE(p.value(u"sounds_min"_s), u"15-30"_s);
    QCOMPARE(p.value(u"lofi_tracks"_s), u"4+"_s);
    // A sound that was not heard has no key at all, rather than a 0, so the list must hold exactly
    // these two.
    QStringList soundKeys;
    for (const QString &key : p.keys())
        if (key.startsWith(u"snd_"_s))
            soundKeys << key;
    QCOMPARE(soundKeys, (QStringList { u"snd_rain"_s, u"snd_white_noise"_s }));
    QCOMPARE(p.value(u"snd_rain"_s), u"1"_s);
    // The same 24 and 8 as on an empty day, plus one key for each of the two sounds.
    QCOMPARE(p.size(), 24 + 2 + 8);

    const AnalyticsParameters settings = usage.settings.parameters();
    QCOMPARE(settings,
        (AnalyticsParameters { { u"icon_mode"_s, u"menubar"_s }, { u"keep_awake"_s, u"1"_s },
            { u"on_top"_s, u"0"_s }, { u"hide_panel"_s, u"1"_s }, { u"audio_follows_timer"_s, u"0"_s },
            { u"icloud_sync"_s, u"1"_s }, { u"launch_at_login"_s, u"0"_s },
            { u"global_hotkey"_s, u"1"_s } }));
    // The settings must reach the daily summary unchanged, under the same keys.
    for (auto it = settings.cbegin(); it != settings.cend(); ++it)
        QCOMPARE(p.value(it.key()), it.value());
}

void tst_AnalyticsPayloads::pendingDays_data()
{
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("today");
    QTest::addColumn<int>("max");
    QTest::addColumn<QStringList>("due");
    // With no last day, the result is the max days before today, oldest first; today itself is
    // unfinished and left out.
    QTest::newRow("first ever") << QString() << u"2026-03-10"_s << 3
                                << QStringList { u"2026-03-07"_s, u"2026-03-08"_s, u"2026-03-09"_s };
    QTest::newRow("after 8 March") << u"2026-03-08"_s << u"2026-03-10"_s << 3
                                   << QStringList { u"2026-03-09"_s };
    QTest::newRow("after yesterday") << u"2026-03-09"_s << u"2026-03-10"_s << 3 << QStringList {};
    // A last day later than today gives nothing, so days already handled are not sent twice.
    QTest::newRow("clock set back") << u"2026-03-20"_s << u"2026-03-10"_s << 3 << QStringList {};
    // Nine days from 1 to 9 March are open, but only the latest three are kept.
    QTest::newRow("ten days away") << u"2026-02-28"_s << u"2026-03-10"_s << 3
                                   << QStringList { u"2026-03-07"_s, u"2026-03-08"_s, u"2026-03-09"_s };
    QTest::newRow("leap February") << QString() << u"2028-03-01"_s << 3
                                   << QStringList { u"2028-02-27"_s, u"2028-02-28"_s, u"2028-02-29"_s };
    // Berlin moves its clocks on 29 March 2026 and back on 25 October 2026.
    QTest::newRow("over spring forward") << QString() << u"2026-03-30"_s << 3
                                         << QStringList { u"2026-03-27"_s, u"2026-03-28"_s, u"2026-03-29"_s };
    // Adding 24 hours to midnight on 25 October ends at 23:00 the same day, so stepping by hours
    // could name that day twice; the keys must step by calendar day.
    QTest::newRow("over fall back") << QString() << u"2026-10-26"_s << 3
                                    << QStringList { u"2026-10-23"_s, u"2026-10-24"_s, u"2026-10-25"_s };
    // A date that cannot be read gives an empty list, not a guess.
    QTest::newRow("malformed today") << QString() << u"today"_s << 3 << QStringList {};
    QTest::newRow("no days asked") << QString() << u"2026-03-10"_s << 0 << QStringList {};
}

void tst_AnalyticsPayloads::pendingDays()
{
    QFETCH(QString, last);
    QFETCH(QString, today);
    QFETCH(int, max);
    QFETCH(QStringList, due);
    // The table uses a null string for "no last day", which becomes an empty optional here.
    const std::optional<QString> lastDay = last.isNull() ? std::nullopt : std::optional(last);
    QCOMPARE(AnalyticsDailyUsage::pendingDayKeys(lastDay, today, max, StatsCalendar::dayCalendar()), due);
}

QTEST_GUILESS_MAIN(tst_AnalyticsPayloads)
#include "tst_AnalyticsPayloads.moc"
