/*
 * Drives the statistics view model through loading, filtering, day changes, live sessions and
 * background warm-ups, with a clock and a task queue that the tests control. Stored defaults are
 * put in place before make(), since the model reads them while it is built. Later changes mark
 * data or a filter as dirty and queue a rebuild, which a test either runs with
 * runScheduledRebuild() or waits for with QTRY_COMPARE. Warm-up passes collect in rig.passes until
 * runWarmUps() carries them out, so a test can change the data while one is pending. Today is
 * 2024-03-05 unless a test sets another time.
 */
#include "StatsPanelRig.h"

#include "Tavelune/Stats/TrendSeries.h"

#include <QSignalSpy>

using namespace Tavelune;
using namespace StatsFixtures;

namespace {

// Four sessions on three days, arranged so that each filter gives different figures: 2024-02-20
// has one without a project, 2024-03-04 one with it, and 2024-03-05 one of each.
StatsFile threeDays(const QUuid &project)
{
    StatsFile seed;
    seed.projects = { StatsFixtures::project(1) };
    // The stock project gets the caller's identifier, so that it matches the sessions below and
    // can't be mistaken for a session's identifier.
    seed.projects[0].id = project;
    seed.sessions = { sessionAt(1, "2024-02-20T09:00:00Z"), sessionAt(2, "2024-03-04T09:00:00Z", project),
        sessionAt(3, "2024-03-05T08:00:00Z"), sessionAt(4, "2024-03-05T09:00:00Z", project) };
    return seed;
}

} // namespace

class tst_StatsPanelViewModel : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() before every test function and every data row, which also undoes the
    // Berlin zone set by the rollover test.
    void init() { setZone("UTC"); }
    void startsOnTodayUnderTheStoredFilter();
    void trendPeriodOutlivesReloads_data();
    void trendPeriodOutlivesReloads();
    void emptyHistory();
    void cacheValidationAndEviction();
    void warmResultAfterDataChangeIsRefused();
    void filterSwitchUsesWarmFigures();
    void rolloverSelectsTheNewDay_data();
    void rolloverSelectsTheNewDay();
    void hiddenPageReloadsWhenShown();
    void futureSelectionMovesBackToToday();
    void liveSessionFollowsTheRunningSession();
    void projectsChangesResetTheFilter();
    void selectDayAnnouncesOnce();
    void projectChips_data();
    void projectChips();
    void ledgerRules();
};

void tst_StatsPanelViewModel::startsOnTodayUnderTheStoredFilter()
{
    const QUuid p = uuid(50);
    StatsPanelRig rig(threeDays(p));
    // Written before make(), so the model has to pick the filter up while it is being built.
    rig.defaults.setString("stats.project.filter", p.toString(QUuid::WithoutBraces));
    StatsPanelViewModel &vm = rig.make();
    QCOMPARE(vm.filterStore().value(), StatsProjectFilter::project(p));
    QCOMPARE(vm.selectedKey(), QStringLiteral("2024-03-05"));
    QCOMPARE(vm.day().dateKey, QStringLiteral("2024-03-05"));
    QVERIFY(vm.day().isToday);
    // Today has two sessions, and the project filter leaves one.
    QCOMPARE(vm.day().sessions.size(), 1);
    QCOMPARE(vm.day().daily.focusSessionCount, 1);
    // The session of 2024-02-20 has no project, so under this filter the history begins later.
    QCOMPARE(vm.firstDayWithData(), QStringLiteral("2024-03-04"));
    QCOMPARE(vm.daysWithDataKeys(), (QSet<QString> { "2024-03-04", "2024-03-05" }));
    // The series holds 90 days whatever period the card shows; the period picks how much of it is
    // displayed, so changing it needs no new computation.
    QCOMPARE(vm.trend().size(), size_t(90));
    QCOMPARE(vm.trend().back().dateKey(), QStringLiteral("2024-03-05"));
    QVERIFY(vm.hasAnyHistory());
    // The history spans two weeks: the month trend is chosen once and stored,
    // before the card first shows.
    QCOMPARE(vm.trendPeriodStore().period(), StatsTrendPeriod::month);
    // The span is that of the whole history, not of the filtered one: under the project filter the
    // first day is 2024-03-04, while 2024-02-20 to 2024-03-05 makes the 14 days that lead to the
    // month.
    QCOMPARE(rig.defaults.object("stats.trends.period"), QVariant(qlonglong(30)));
}

// The period on the card is the one every later rebuild shows: after a
// deletion, its undo and a reload, whether the user picked it or not.
void tst_StatsPanelViewModel::trendPeriodOutlivesReloads_data()
{
    QTest::addColumn<bool>("twoWeeks");
    QTest::addColumn<int>("picked");
    QTest::addColumn<int>("shown");
    // In the picked column 0 means that the user chose nothing. This row then expects the 30 that
    // the model chose by itself to last.
    QTest::newRow("two weeks, nothing picked") << true << 0 << 30;
    QTest::newRow("two weeks, the week picked") << true << 7 << 7;
    QTest::newRow("one day, the week shown picked") << false << 7 << 7;
    QTest::newRow("one day, nothing picked") << false << 0 << 7;
}

void tst_StatsPanelViewModel::trendPeriodOutlivesReloads()
{
    QFETCH(bool, twoWeeks);
    QFETCH(int, picked);
    QFETCH(int, shown);
    StatsFile seed = threeDays(uuid(50));
    // Removing the first two sessions leaves the two of 2024-03-05, a history of a single day.
    if (!twoWeeks)
        seed.sessions.remove(0, 2);
    StatsPanelRig rig(seed);
    StatsPanelViewModel &vm = rig.make();
    vm.setPageVisible(true);
    QCOMPARE(dayCount(vm.trendPeriodStore().period()), twoWeeks ? 30 : 7);
    if (picked)
        vm.trendPeriodStore().select(statsTrendPeriodFromRaw(picked).value());
    // Each call marks the data as changed and runs the queued rebuild at once, then checks that
    // the period did not move.
    const auto reload = [&] {
        vm.markDataChanged();
        vm.runScheduledRebuild();
        QCOMPARE(dayCount(vm.trendPeriodStore().period()), shown);
    };
    reload();
    const qsizetype sessions = rig.data.stats->file().sessions.size();
    // The selected day is today, so this takes out one of its sessions; the rest of the history
    // keeps its span.
    rig.data.model->deleteSession(vm.day().sessions.last().id);
    rig.data.endEvent();
    QCOMPARE(rig.data.stats->file().sessions.size(), sessions - 1);
    reload();
    rig.data.undo().undo(); // the session comes back under an identifier of its own
    QCOMPARE(rig.data.stats->file().sessions.size(), sessions);
    reload();
    // An older session that now makes the history two weeks long changes no choice.
    if (!twoWeeks && picked) {
        // Reached by the single-day row where the week was picked. The import brings the count to
        // 3 and stretches the history back to 2024-02-01, which would call for the month if no
        // choice were stored.
        StatsFile older;
        older.sessions = { sessionAt(9, "2024-02-01T09:00:00Z") };
        rig.data.stats->mergeExternal(older, QStringLiteral("import"));
        QCOMPARE(rig.data.stats->file().sessions.size(), 3);
        reload();
    }
}

void tst_StatsPanelViewModel::emptyHistory()
{
    StatsPanelRig rig;
    rig.defaults.setString("stats.project.filter", uuid(9).toString()); // unknown project
    StatsPanelViewModel &vm = rig.make();
    // A filter for a project that does not exist is replaced in memory, and the stored value stays
    // as it was.
    QCOMPARE(vm.filterStore().value(), StatsProjectFilter::all());
    QCOMPARE(rig.defaults.string("stats.project.filter"), uuid(9).toString()); // not written back
    QVERIFY(!vm.hasAnyHistory());
    QVERIFY(vm.daysWithDataKeys().isEmpty());
    QVERIFY(!vm.firstDayWithData());
    QCOMPARE(vm.trend().size(), size_t(90));
    // An empty history still yields one point for each of the 90 days, each with zeroed figures
    // under its own date.
    QVERIFY(std::all_of(vm.trend().begin(), vm.trend().end(),
        [](const TrendPoint &p) { return p.daily == DailyStats::empty(p.dateKey()); }));
    vm.setPageVisible(true);
    vm.markDataChanged();
    vm.runScheduledRebuild();
    // Without sessions there is no span to judge by, so no period is stored on the user's behalf
    // even after a reload.
    QVERIFY(!vm.trendPeriodStore().hasStoredChoice());
    // No projects: the warm-up computes the all and none filters only, all being there already.
    QCOMPARE(rig.passes.size(), size_t(1));
}

void tst_StatsPanelViewModel::cacheValidationAndEviction()
{
    StatsDerivedCache cache;
    // validate() returns true when the version or the day differs from the one held, and then the
    // cache starts empty. The second call with the same pair returns false and keeps the contents.
    QVERIFY(cache.validate(0, "2024-03-05"));
    QVERIFY(!cache.validate(0, "2024-03-05"));
    cache.store(StatsProjectFilter::all(), StatsDerived { { "2024-03-05" }, {} });
    for (int i = 0; i < StatsDerivedCache::maxSnapshots; ++i) {
        // Eviction comes before each store, as the cache expects of its callers. It empties the
        // map when the limit is already reached, so the last turn, with one place left, keeps
        // everything.
        cache.evictSnapshotsIfNeeded();
        cache.store({ StatsProjectFilter::all(), QString::number(i) }, {});
    }
    QCOMPARE(cache.snapshotCount(), StatsDerivedCache::maxSnapshots);
    cache.evictSnapshotsIfNeeded(); // the 201st request empties the map first
    cache.store({ StatsProjectFilter::none(), "new" }, {});
    // The whole snapshot map went, not just its oldest entry, so the new one stands alone. The
    // derived figures are kept in another map and survive.
    QCOMPARE(cache.snapshotCount(), 1);
    QVERIFY(cache.hasDerived(StatsProjectFilter::all()));

    // A value computed meanwhile stays; results for another version or day are refused.
    QHash<StatsProjectFilter, StatsDerived> warm { { StatsProjectFilter::all(),
                                                       StatsDerived { { "x" }, {} } },
        { StatsProjectFilter::none(), StatsDerived { { "y" }, {} } } };
    QVERIFY(!cache.mergeWarmResults(warm, 1, "2024-03-05"));
    QVERIFY(!cache.mergeWarmResults(warm, 0, "2024-03-06"));
    // A refused merge takes nothing from the result, not even filters the cache has no value for.
    QVERIFY(!cache.hasDerived(StatsProjectFilter::none()));
    QVERIFY(cache.mergeWarmResults(warm, 0, "2024-03-05"));
    // The marker days tell the two sources apart: "all" keeps the value stored earlier instead of
    // "x", while "none" was missing and takes "y".
    QCOMPARE(cache.derived(StatsProjectFilter::all())->days, QStringList { "2024-03-05" });
    QCOMPARE(cache.derived(StatsProjectFilter::none())->days, QStringList { "y" });

    QVERIFY(cache.validate(1, "2024-03-05")); // a new data version empties both maps
    QVERIFY(!cache.hasDerived(StatsProjectFilter::all()));
    QCOMPARE(cache.snapshotCount(), 0);
    QVERIFY(cache.validate(1, "2024-03-06")); // and so does a new day
}

void tst_StatsPanelViewModel::warmResultAfterDataChangeIsRefused()
{
    const QUuid p = uuid(50);
    StatsPanelRig rig(threeDays(p));
    StatsPanelViewModel &vm = rig.make();
    vm.setPageVisible(true);
    QCOMPARE(rig.passes.size(), size_t(1)); // project and none, computed from the old data
    QVERIFY(vm.isWarming());

    // The store is changed directly, so the model has to be told with markDataChanged(). The
    // pending pass still works on the data from before.
    rig.data.stats->deleteSession(uuid(4)); // today's project session
    vm.markDataChanged();
    vm.runScheduledRebuild(); // revalidates with the new version; the pass is still out
    // A rebuild does not queue a second pass while one is out, so the count stays at 1.
    QCOMPARE(rig.passes.size(), size_t(1));
    rig.runWarmUps(); // refused at the merge, and a new pass starts at once
    // The count is 1 again, but this is the new pass: the old one was carried out and its figures
    // were dropped because the data version had moved on.
    QCOMPARE(rig.passes.size(), size_t(1));
    rig.runWarmUps();

    vm.selectFilter(StatsProjectFilter::project(p));
    vm.runScheduledRebuild();
    // The deleted session was the project's only one today. Had the old pass been merged,
    // 2024-03-05 would still be listed.
    QCOMPARE(vm.daysWithDataKeys(), QSet<QString> { "2024-03-04" });
    QVERIFY(vm.day().sessions.isEmpty());
    QCOMPARE(vm.trend().back().daily.focusSessionCount, 0);
    QVERIFY(rig.passes.empty()); // every chip's figures are there
}

void tst_StatsPanelViewModel::filterSwitchUsesWarmFigures()
{
    const QUuid p = uuid(50);
    StatsPanelRig rig(threeDays(p));
    StatsPanelViewModel &vm = rig.make();
    vm.setPageVisible(true);
    // With the pass finished, the figures for each filter are cached before the first click.
    rig.runWarmUps();
    QSignalSpy changes(&vm, &StatsPanelViewModel::objectWillChange);
    // Several clicks within one frame: one rebuild, for the last filter.
    vm.selectFilter(StatsProjectFilter::project(p));
    vm.selectFilter(StatsProjectFilter::all());
    vm.selectFilter(StatsProjectFilter::none());
    // The choice is stored at once, while the figures and the change signal wait for the queued
    // rebuild.
    QCOMPARE(rig.defaults.string("stats.project.filter"), QStringLiteral("none"));
    QVERIFY(changes.isEmpty());
    // The rebuild is not run by hand here; waiting lets the event loop deliver it. Session 3 is
    // today's one without a project.
    QTRY_COMPARE(vm.day().sessions.size(), 1);
    QCOMPARE(vm.day().sessions.front().id, uuid(3));
    QCOMPARE(vm.firstDayWithData(), QStringLiteral("2024-02-20"));
    QVERIFY(rig.passes.empty());
    // The figures match a fresh computation for that filter.
    const StatsDerived fresh = StatsDerived::compute(
        rig.data.stats->file().sessions, StatsProjectFilter::none(), 90, rig.data.clock.time->toLocalTime());
    // Cached figures must equal computed ones, or the page would show different numbers depending
    // on whether the warm-up came first.
    QCOMPARE(vm.trend(), fresh.trend);
}

void tst_StatsPanelViewModel::rolloverSelectsTheNewDay_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("newDay");
    // In each row the first time lies before local midnight and the second is 00:00:30 local time.
    // In UTC that is 23:59:30 and 00:00:30; in Berlin, two hours ahead in both rows, 21:59:00 and
    // 22:00:30 UTC.
    QTest::newRow("midnight") << QByteArray("UTC") << "2024-03-05T23:59:30Z"
                              << "2024-03-06T00:00:30Z"
                              << "2024-03-06";
    // Berlin's 23-hour day, then the day after it.
    QTest::newRow("spring forward") << QByteArray("Europe/Berlin") << "2024-03-31T21:59:00Z"
                                    << "2024-03-31T22:00:30Z"
                                    << "2024-04-01";
    // Berlin is still on summer time at this midnight, and the clock goes back later the same
    // night, so the new day has just begun when the check runs.
    QTest::newRow("into the 25-hour day") << QByteArray("Europe/Berlin") << "2024-10-26T21:59:00Z"
                                          << "2024-10-26T22:00:30Z"
                                          << "2024-10-27";
}

void tst_StatsPanelViewModel::rolloverSelectsTheNewDay()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, newDay);
    // The zone has to be set before the rig is made, because the model works out today's key while
    // it is built.
    setZone(zone.constData());
    StatsFile seed;
    seed.sessions = { sessionAt(1, "2024-03-05T08:00:00Z") };
    StatsPanelRig rig(seed, before.toLatin1().constData());
    StatsPanelViewModel &vm = rig.make();
    vm.setPageVisible(true);
    rig.runWarmUps();
    const QString oldDay = vm.selectedKey();
    vm.checkDayRollover();
    QVERIFY(!vm.pendingDataReload()); // still the same day
    rig.setNow(after.toLatin1().constData());
    vm.checkDayRollover();
    // The check itself just marks the reload; the selected day changes when the queued rebuild
    // runs.
    QVERIFY(vm.pendingDataReload());
    QTRY_COMPARE(vm.selectedKey(), newDay);
    QVERIFY(oldDay != newDay);
    QCOMPARE(vm.day().dateKey, newDay);
    QVERIFY(vm.day().isToday);
    QCOMPARE(vm.day().date, *StatsCalendar::date(newDay, StatsCalendar::dayCalendar()));
    QCOMPARE(vm.trend().size(), size_t(90));
    QCOMPARE(vm.trend().back().dateKey(), newDay);
    // Index 89 is the new day, so 88 has to be the one before. Steps of 24 hours would fail after
    // the 23-hour day: midnight of 2024-04-01 in Berlin less 24 hours is 23:00 on 2024-03-30,
    // which skips 2024-03-31.
    QCOMPARE(vm.trend()[88].dateKey(), oldDay);
}

void tst_StatsPanelViewModel::hiddenPageReloadsWhenShown()
{
    // The page is never marked visible at first, so the model keeps the day it was built on even
    // as the clock passes midnight.
    StatsPanelRig rig({}, "2024-03-05T23:59:30Z");
    StatsPanelViewModel &vm = rig.make();
    QSignalSpy changes(&vm, &StatsPanelViewModel::objectWillChange);
    rig.setNow("2024-03-06T00:00:30Z");
    // While hidden, these calls change nothing that can be seen, and the reload is left for the
    // moment the page is shown.
    vm.checkDayRollover();
    vm.refreshLiveSessionIfVisible();
    vm.runScheduledRebuild(); // none was queued
    QVERIFY(changes.isEmpty()); // nothing computed while hidden
    QCOMPARE(vm.selectedKey(), QStringLiteral("2024-03-05"));
    vm.setPageVisible(true); // one synchronous reload and refresh
    QCOMPARE(vm.selectedKey(), QStringLiteral("2024-03-06"));
    QCOMPARE(vm.day().dateKey, QStringLiteral("2024-03-06"));
    QVERIFY(!vm.pendingDataReload());
}

void tst_StatsPanelViewModel::futureSelectionMovesBackToToday()
{
    StatsPanelRig rig;
    StatsPanelViewModel &vm = rig.make();
    vm.setPageVisible(true);
    vm.selectDay("2024-03-09"); // accepted as given
    QCOMPARE(vm.day().dateKey, QStringLiteral("2024-03-09"));
    QVERIFY(!vm.day().isToday);
    vm.markDataChanged();
    vm.runScheduledRebuild();
    // Selecting a day takes any key, but the next reload pulls one that lies after today back to
    // today.
    QCOMPARE(vm.selectedKey(), QStringLiteral("2024-03-05"));
    // A malformed key is dated at the start of today.
    vm.selectDay("yesterday");
    QCOMPARE(vm.day().date, *StatsCalendar::date("2024-03-05", StatsCalendar::dayCalendar()));
    QVERIFY(vm.day().sessions.isEmpty());
}

void tst_StatsPanelViewModel::liveSessionFollowsTheRunningSession()
{
    const QUuid p = uuid(50);
    StatsPanelRig rig(threeDays(p));
    StatsPanelViewModel &vm = rig.make();
    vm.setPageVisible(true);
    // A past day is selected first, so that the jump to today can be seen when the session starts.
    vm.selectDay("2024-03-04");
    rig.data.stats->beginSession(SessionType::work, 1500);
    vm.markDataChanged();
    vm.runScheduledRebuild(); // a session that just started selects today
    QCOMPARE(vm.selectedKey(), QStringLiteral("2024-03-05"));
    QVERIFY(vm.hasRunningSession());
    QVERIFY(vm.liveSession());
    QVERIFY(!vm.liveSession()->paused);
    // A running session has no final duration yet.
    QVERIFY(!vm.liveSession()->session.activeDurationSec);
    QVERIFY(vm.isRunningSession(vm.liveSession()->session.id));

    QSignalSpy changes(&vm, &StatsPanelViewModel::objectWillChange);
    // The clock moves 60'000 ms to match the 60 seconds that the heartbeat reports.
    rig.data.clock.advance(60'000);
    rig.data.stats->heartbeat(60, true);
    vm.refreshLiveSessionIfVisible();
    QVERIFY(changes.isEmpty()); // heartbeats do not republish
    vm.setTimerPaused(true);
    // Pausing and a new planned length, unlike the heartbeat, do alter the live row, and each is
    // picked up by the next refresh.
    vm.refreshLiveSessionIfVisible();
    QVERIFY(vm.liveSession()->paused);
    rig.data.stats->setRunningPlannedDuration(1800);
    vm.refreshLiveSessionIfVisible();
    QCOMPARE(vm.liveSession()->session.plannedDurationSec, 1800);

    vm.selectDay("2024-03-04"); // a past day shows no live row
    // Changing the day updates the live row straight away, with no rebuild run in between, whereas
    // the filter below takes effect in the queued rebuild.
    QVERIFY(!vm.liveSession());
    vm.selectDay("2024-03-05");
    QVERIFY(vm.liveSession());
    vm.selectFilter(StatsProjectFilter::project(p)); // the running session has no project
    vm.runScheduledRebuild();
    QVERIFY(!vm.liveSession());
}

void tst_StatsPanelViewModel::projectsChangesResetTheFilter()
{
    const QUuid p = uuid(50);
    StatsPanelRig rig(threeDays(p));
    StatsPanelViewModel &vm = rig.make();
    vm.selectFilter(StatsProjectFilter::project(p));
    vm.runScheduledRebuild();
    // The model hears of the archiving from the data model itself. The filter goes back to "all"
    // and is stored before archive() returns, while the figures wait for the reload.
    rig.data.model->archive(p);
    QCOMPARE(vm.filterStore().value(), StatsProjectFilter::all());
    QCOMPARE(rig.defaults.string("stats.project.filter"), QStringLiteral("all"));
    QVERIFY(vm.pendingDataReload());

    vm.selectFilter(StatsProjectFilter::none());
    // Without the chip row the user could not see or change the filter, so hiding that block
    // resets it too.
    rig.blocks->setShown(StatsHideableBlock::projects, false);
    QCOMPARE(vm.filterStore().value(), StatsProjectFilter::all());

    // Hidden at start: a stored filter is reset while the model is made.
    StatsPanelRig hidden(threeDays(p));
    hidden.defaults.set("stats.blocks.hidden", QVariantList { "projects" });
    hidden.defaults.setString("stats.project.filter", "none");
    StatsPanelViewModel &started = hidden.make();
    QCOMPARE(started.filterStore().value(), StatsProjectFilter::all());
    // Here the reset is written back, unlike the case of an unknown project, where the stored
    // value is left alone.
    QCOMPARE(hidden.defaults.string("stats.project.filter"), QStringLiteral("all"));
}

void tst_StatsPanelViewModel::selectDayAnnouncesOnce()
{
    StatsPanelRig rig;
    StatsPanelViewModel &vm = rig.make();
    QSignalSpy announced(&vm, &StatsPanelViewModel::daySelectedAnnouncement);
    QSignalSpy changes(&vm, &StatsPanelViewModel::objectWillChange);
    // The day is already selected, so neither an announcement nor a change may follow; a screen
    // reader would otherwise repeat it.
    vm.selectDay("2024-03-05");
    QVERIFY(announced.isEmpty());
    QVERIFY(changes.isEmpty());
    vm.selectDay("2024-03-01");
    QCOMPARE(announced.size(), 1);
    // The text is compared with the date in the default locale's long form, and contains() leaves
    // room for words around it.
    QVERIFY(announced.front().front().toString().contains(
        QLocale().toString(QDate(2024, 3, 1), QLocale::LongFormat)));
}

void tst_StatsPanelViewModel::projectChips_data()
{
    QTest::addColumn<int>("slotKind");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<QStringList>("chips");
    const QString a = uuid(1).toString(QUuid::WithoutBraces).toUpper();
    const QString c = uuid(3).toString(QUuid::WithoutBraces).toUpper();
    // Project 2 is archived in every row, so it never appears as a chip. Anchor 0 means no anchor.
    // "all" stays in front wherever the free slot puts "none".
    QTest::newRow("last") << int(FreeFlowSlot::Kind::last) << 0 << QStringList { "all", a, c, "none" };
    QTest::newRow("first") << int(FreeFlowSlot::Kind::first) << 0 << QStringList { "all", "none", a, c };
    QTest::newRow("after a") << int(FreeFlowSlot::Kind::after) << 1 << QStringList { "all", a, "none", c };
    // An anchor without a chip, archived or unknown, can't be followed, so "none" falls back to
    // the end.
    QTest::newRow("after archived") << int(FreeFlowSlot::Kind::after) << 2
                                    << QStringList { "all", a, c, "none" };
    QTest::newRow("after unknown") << int(FreeFlowSlot::Kind::after) << 9
                                   << QStringList { "all", a, c, "none" };
}

void tst_StatsPanelViewModel::projectChips()
{
    QFETCH(int, slotKind);
    QFETCH(int, anchor);
    QFETCH(QStringList, chips);
    QList<StatsProject> projects { project(1), project(2), project(3) };
    projects[1].archivedAt = utc("2024-02-01T00:00:00Z");
    const FreeFlowSlot slot { FreeFlowSlot::Kind(slotKind), anchor ? uuid(anchor) : QUuid() };
    QStringList ids;
    for (const StatsProjectChip &chip : StatsPanelViewModel::projectChips(projects, slot))
        ids << chip.id();
    QCOMPARE(ids, chips);
    // With no projects, "all" and "none" are still there.
    QCOMPARE(StatsPanelViewModel::projectChips({}, FreeFlowSlot::first()).size(), 2);
}

void tst_StatsPanelViewModel::ledgerRules()
{
    using O = StatsLedgerFilterOption;
    TimerSession focus = session(1);
    TimerSession cancelledBreak = session(2);
    cancelledBreak.type = SessionType::break_;
    cancelledBreak.status = SessionStatus::cancelled;
    // The second argument is the set of hidden options. A cancelled break falls under both
    // "cancelled" and "breakTime", so hiding either one removes it; hiding "focus" leaves it
    // alone.
    QVERIFY(StatsPanelViewModel::ledgerShows(cancelledBreak, {}));
    QVERIFY(!StatsPanelViewModel::ledgerShows(cancelledBreak, { O::cancelled }));
    QVERIFY(StatsPanelViewModel::ledgerShows(focus, { O::cancelled }));
    QVERIFY(!StatsPanelViewModel::ledgerShows(cancelledBreak, { O::breakTime }));
    QVERIFY(!StatsPanelViewModel::ledgerShows(focus, { O::focus }));
    QVERIFY(StatsPanelViewModel::ledgerShows(cancelledBreak, { O::focus }));

    QList<StatsProject> projects { project(1), project(2) };
    projects[1].archivedAt = utc("2024-02-01T00:00:00Z");
    focus.projectId = uuid(2);
    // An archived project is offered only while the session belongs to it, so that the menu can
    // still show the present choice. Once the session has project 1, the archived one is gone from
    // the list.
    QCOMPARE(StatsPanelViewModel::projectChoices(focus, projects), projects); // archived one appended
    focus.projectId = uuid(1);
    QCOMPARE(StatsPanelViewModel::projectChoices(focus, projects), QList { projects[0] });
    // The result is the key of a text, which the caller still has to localize.
    QCOMPARE(StatsPanelViewModel::sessionMenuTitle(uuid(1)), QStringLiteral("stats_session_menu_change"));
    QCOMPARE(
        StatsPanelViewModel::sessionMenuTitle(std::nullopt), QStringLiteral("stats_session_menu_assign"));

    StatsPanelRig rig;
    rig.defaults.set("stats.ledger.hidden", QVariantList { "cancelled", "bogus" });
    StatsPanelViewModel &vm = rig.make();
    // Unknown names in the stored list are dropped without losing the known ones.
    QCOMPARE(vm.hiddenLedgerOptions(), QSet { O::cancelled });
    QVERIFY(vm.isLedgerOptionShown(O::focus));
    vm.setLedgerOption(O::focus, false);
    QCOMPARE(rig.defaults.object("stats.ledger.hidden"), QVariant(QVariantList { "cancelled", "focus" }));
    rig.defaults.removeObject("stats.ledger.hidden");
    vm.setLedgerOption(O::focus, false); // the state that holds is stored again
    // Unlike the trend period, an unchanged option is written again: the key was removed before
    // the call and comes back with the full set.
    QCOMPARE(rig.defaults.object("stats.ledger.hidden"), QVariant(QVariantList { "cancelled", "focus" }));
}

QTEST_MAIN(tst_StatsPanelViewModel)
#include "tst_StatsPanelViewModel.moc"
