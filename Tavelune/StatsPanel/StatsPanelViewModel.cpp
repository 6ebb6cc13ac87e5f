/*
 * Gathers the figures of the statistics page and publishes them for the current filter and day. A
 * data change sets the pending flag; on a visible page it also queues a rebuild, which runs
 * reloadPendingData() and then refresh(), and a hidden page takes the same two steps when it is
 * shown. Their order matters, since the first may move the selected day that the second publishes.
 * Picking a day skips the queue and publishes its snapshot directly. A new day is noticed by
 * comparing today's key with the one of the last refresh.
 */
#include "Tavelune/StatsPanel/StatsPanelViewModel.h"

#include "Tavelune/MainWindow/FormatHelpers.h"
#include "Tavelune/Projects/ProjectsModel.h"
#include "Tavelune/Stats/Stats.h"
#include "Tavelune/StatsPanel/StatsBlockVisibility.h"

#include "MoreUI/Localization/Localized.h"
#include "Platform/DispatchQueue.h"
#include "Platform/SystemTimeZoneWatcher.h"
#include "Platform/SystemWakeMonitor.h"
#include "Platform/UserDefaults.h"
#include "Vodoziriru/Timers/Chron.h"
#include "Vodoziriru/Timers/RunLoopTimer.h"

#include <QPointer>

#include <chrono>

namespace Tavelune {

namespace {

constexpr auto filterKey = "stats.project.filter";
constexpr auto ledgerHiddenKey = "stats.ledger.hidden";

StatsPanelViewModel::Environment completed(StatsPanelViewModel::Environment env)
{
    if (!env.stats)
        env.stats = &Stats::shared();
    if (!env.projects)
        env.projects = &ProjectsModel::shared();
    if (!env.blocks)
        env.blocks = &StatsBlockVisibility::shared();
    if (!env.defaults)
        env.defaults = &Platform::UserDefaults::standard();
    if (!env.now)
        env.now = [] { return QDateTime::currentDateTime(); };
    if (!env.background) {
        env.background = [](std::function<void()> work) {
            Platform::DispatchQueue::global(Platform::QoS::userInitiated)->async(std::move(work));
        };
    }
    // Left as given when days are not observed, so such a model touches neither shared service.
    if (env.observeDays && !env.chron)
        env.chron = Vodoziriru::Chron::shared().get();
    if (env.observeDays && !env.wake)
        env.wake = &Platform::SystemWakeMonitor::shared();
    return env;
}

// The running session with its heartbeat fields set back to its start.
TimerSession withoutHeartbeat(TimerSession session)
{
    // Two copies of one session taken at different heartbeats then compare equal, and
    // updateLiveSession() publishes nothing for a heartbeat.
    session.lastSeenAt = session.startedAt;
    session.updatedAt = session.startedAt;
    session.activeDurationSec.reset();
    return session;
}

} // namespace

StatsPanelViewModel &StatsPanelViewModel::shared()
{
    static StatsPanelViewModel *instance = [] {
        // What the timer reported before the page existed carries over.
        const StatsPanelViewModelPort &before = StatsPanelViewModelPort::shared();
        // Both values are copied before setShared() below replaces the port they are read from.
        const bool paused = before.timerPaused();
        const bool visible = before.pageIsVisible();
        auto *model = new StatsPanelViewModel;
        model->setTimerPaused(paused);
        // The port takes a shared pointer, but the model is kept for the life of the process, so
        // the deleter does nothing.
        StatsPanelViewModelPort::setShared(std::shared_ptr<StatsPanelViewModelPort>(model, [](auto *) {}));
        model->setPageVisible(visible);
        return model;
    }();
    return *instance;
}

StatsPanelViewModel::StatsPanelViewModel()
    : StatsPanelViewModel(Environment())
{ }

StatsPanelViewModel::StatsPanelViewModel(Environment environment)
    : m_env(completed(std::move(environment)))
    , m_trendPeriodStore(std::make_unique<StatsTrendPeriodStore>(*m_env.defaults))
{
    const QString today = todayKey();
    const StatsProjectFilter filter = loadStoredFilter();
    const qint64 version = m_env.stats->dataVersion();
    // Computed with the filter passed in, because filterStore() has nothing to return until
    // m_filterStore is set below.
    StatsDerived derived = computeOnMainThread(filter);
    const StatsDaySnapshot snapshot = StatsDaySnapshot::build(*m_env.stats, today, filter, now());

    m_filterStore = std::make_unique<StatsProjectFilterStore>(filter);
    m_selectedKey = m_lastTodayKey = today;
    // The period the card first shows is the one later refreshes keep.
    autoSelectTrendPeriod(today);
    m_daysWithData = derived.days;
    daysWithDataKeys.set(QSet<QString>(derived.days.cbegin(), derived.days.cend()));
    if (!derived.days.isEmpty())
        firstDayWithData.set(derived.days.front());
    hasAnyHistory.set(!derived.days.isEmpty());
    hasRunningSession.set(m_env.stats->isRunning());
    hiddenLedgerOptions.set(loadHiddenLedgerOptions());
    day.set(snapshot);
    trend.set(derived.trend);

    // The cache is seeded with what was just published, under the data version read before the
    // computing. The derived figures are moved away only here, after their last use.
    m_derivedCache.validate(version, today);
    m_derivedCache.store(filter, std::move(derived));
    m_derivedCache.evictSnapshotsIfNeeded();
    m_derivedCache.store({ filter, today }, snapshot);

    QPointer<StatsPanelViewModel> weak(this);
    m_observers.push_back(connect(m_env.projects, &ProjectsModel::projectsChanged, this,
        [this] { projectsDidChange(m_env.projects->projects()); }));
    // Queued, so that the live row is read only after the code that changed the current project
    // has returned to the event loop.
    m_observers.push_back(connect(
        m_env.projects, &ProjectsModel::currentProjectIdChanged, this,
        [this] { refreshLiveSessionIfVisible(); }, Qt::QueuedConnection));
    // The value current at subscription counts; a repeated value does not.
    m_projectsBlockObserver = m_env.blocks->hidden.sink([weak](const QSet<StatsHideableBlock> &blocks) {
        if (!weak)
            return;
        const bool hidden = blocks.contains(StatsHideableBlock::projects);
        // The optional starts empty and so differs from either value: a projects block hidden from
        // the start resets the filter at once, and later only a switch from shown to hidden does.
        if (std::exchange(weak->m_projectsBlockHidden, hidden) == hidden)
            return;
        if (hidden)
            weak->resetFilterIfProjectsHidden();
    });
    installDayObservers();
    warmDerivedCache();
}

StatsPanelViewModel::~StatsPanelViewModel()
{
    // The chron can outlive this model, so the daily call is withdrawn here; the token is empty
    // when nothing was scheduled.
    if (m_env.chron && !m_dayBeginToken.isEmpty())
        m_env.chron->cancel(m_dayBeginToken);
}

QString StatsPanelViewModel::todayKey() const
{
    return StatsCalendar::dayKey(now());
}

// --- marking and rebuilding

void StatsPanelViewModel::markDataChanged()
{
    setPendingDataReload(true);
    if (pageIsVisible())
        scheduleRebuild();
}

void StatsPanelViewModel::scheduleRebuild()
{
    if (m_filterRebuildScheduled)
        return;
    m_filterRebuildScheduled = true;
    QPointer<StatsPanelViewModel> weak(this);
    // The delay is about 16.7 ms. Later requests do not push it back, since the flag turns them
    // away until the rebuild has run.
    Platform::DispatchQueue::main()->asyncAfter(std::chrono::nanoseconds(1'000'000'000 / 60), [weak] {
        if (weak)
            weak->runScheduledRebuild();
    });
}

void StatsPanelViewModel::runScheduledRebuild()
{
    // The flag lets a direct call and the timed one share the work: whichever comes first clears
    // it, and the other returns.
    if (!m_filterRebuildScheduled)
        return;
    m_filterRebuildScheduled = false;
    reloadPendingData();
    refresh();
}

void StatsPanelViewModel::setPageVisible(bool visible)
{
    if (visible == pageIsVisible())
        return;
    setPageIsVisible(visible);
    if (!visible)
        return;
    if (todayKey() != m_lastTodayKey)
        setPendingDataReload(true);
    if (pendingDataReload()) {
        reloadPendingData();
        refresh();
    }
}

void StatsPanelViewModel::reloadPendingData()
{
    if (!pendingDataReload())
        return;
    setPendingDataReload(false);
    const bool running = m_env.stats->isRunning();
    // Worked out before hasRunningSession is set, as it compares with the published value. A start
    // brings the page to today; a stop leaves the selected day alone.
    const bool startedNow = running && !hasRunningSession();
    if (running != hasRunningSession())
        hasRunningSession.set(running);
    if (startedNow)
        m_selectedKey = todayKey();
}

void StatsPanelViewModel::refresh()
{
    const QString today = todayKey();
    const StatsProjectFilter filter = filterStore().value();
    // A new day takes the selection with it, even from an older day the user had picked.
    if (today != m_lastTodayKey)
        m_selectedKey = m_lastTodayKey = today;
    autoSelectTrendPeriod(today);
    // The last use of this reference has to come before snapshot() below, which turns to the same
    // cache.
    const StatsDerived &derivedFigures = derived(filter);
    if (derivedFigures.days != m_daysWithData) {
        m_daysWithData = derivedFigures.days;
        daysWithDataKeys.set(QSet<QString>(m_daysWithData.cbegin(), m_daysWithData.cend()));
        firstDayWithData.set(m_daysWithData.isEmpty() ? std::nullopt : std::optional(m_daysWithData.front()));
    }
    if (hasAnyHistory() != !derivedFigures.days.isEmpty())
        hasAnyHistory.set(!derivedFigures.days.isEmpty());
    if (derivedFigures.trend != trend())
        trend.set(derivedFigures.trend);
    // Pulls back a selected day that lies in the future. The keys are compared as text, which
    // relies on their sorting by date.
    if (today < m_selectedKey)
        m_selectedKey = today;
    StatsDaySnapshot selected = snapshot(filter, m_selectedKey);
    if (!(selected == day()))
        day.set(std::move(selected));
    updateLiveSession();
    warmDerivedCache();
}

// --- the user's choices

void StatsPanelViewModel::selectDay(const QString &key)
{
    if (key == m_selectedKey)
        return;
    m_selectedKey = key;
    // Needs no queued rebuild, because the trend and the days with sessions depend on the filter
    // and not on the picked day.
    day.set(snapshot(filterStore().value(), key));
    updateLiveSession();
    const QString date = fullDateFormatter().string(day().date.toLocalTime().date());
    emit daySelectedAnnouncement(MoreUI::localized("stats_a11y_day_selected.%@", date));
}

void StatsPanelViewModel::selectFilter(const StatsProjectFilter &filter)
{
    if (filter == filterStore().value())
        return;
    // The choice is published at once, while the figures follow with the rebuild. saveFilter()
    // reads the store, so it has to come after this.
    filterStore().value.set(filter);
    saveFilter();
    scheduleRebuild();
}

void StatsPanelViewModel::setLedgerOption(StatsLedgerFilterOption option, bool shown)
{
    QSet<StatsLedgerFilterOption> hidden = hiddenLedgerOptions();
    if (shown)
        hidden.remove(option);
    else
        hidden.insert(option);
    if (hidden != hiddenLedgerOptions())
        hiddenLedgerOptions.set(std::move(hidden));
    saveHiddenLedgerOptions();
}

// --- the live row

void StatsPanelViewModel::refreshLiveSessionIfVisible()
{
    if (pageIsVisible())
        updateLiveSession();
    else
        setPendingDataReload(true);
}

bool StatsPanelViewModel::updateLiveSession()
{
    const QString today = todayKey();
    std::optional<StatsLiveSession> candidate;
    if (const auto &running = m_env.stats->running()) {
        TimerSession copy = withoutHeartbeat(*running);
        // All three must hold. A session whose own day key is yesterday's gets no live row after
        // midnight, although it still runs.
        if (m_selectedKey == today && copy.localDateKey == today && filterStore().value().matches(copy))
            candidate = StatsLiveSession { std::move(copy), timerPaused() };
    }
    if (candidate == liveSession())
        return false;
    liveSession.set(std::move(candidate));
    return true;
}

bool StatsPanelViewModel::isRunningSession(const QUuid &id) const
{
    const auto &running = m_env.stats->running();
    return running && running->id == id;
}

// --- observers

void StatsPanelViewModel::projectsDidChange(const QList<StatsProject> &projects)
{
    const StatsProjectFilter sanitized = sanitizedFilter(filterStore().value(), projects);
    // A filter on a project that was archived or removed falls back to all. selectFilter() is not
    // needed, as markDataChanged() below marks the data and queues any rebuild itself.
    if (sanitized != filterStore().value()) {
        filterStore().value.set(sanitized);
        saveFilter();
    }
    markDataChanged();
}

void StatsPanelViewModel::resetFilterIfProjectsHidden()
{
    // With the projects block hidden the page has no chip row, so a remaining filter could not be
    // seen or undone there.
    if (!filterStore().value().isAll())
        selectFilter(StatsProjectFilter::all());
}

void StatsPanelViewModel::installDayObservers()
{
    if (!m_env.observeDays)
        return;
    QPointer<StatsPanelViewModel> weak(this);
    const auto check = [weak] {
        if (weak)
            weak->checkDayRollover();
    };
    if (m_env.chron)
        m_dayBeginToken = m_env.chron->schedule(Vodoziriru::ScheduleType::everyDayBeginning(), check);
    if (m_env.wake)
        m_observers.push_back(connect(m_env.wake, &Platform::SystemWakeMonitor::woke, this, check));
    auto *zoneWatcher
        = new Platform::SystemTimeZoneWatcher(Platform::SystemTimeZoneWatcher::systemZoneFiles(), this);
    m_observers.push_back(
        connect(zoneWatcher, &Platform::SystemTimeZoneWatcher::timeZoneChanged, this, check));
    m_clockSetObserver = Vodoziriru::RunLoopTimer::onClockSet(check);
}

void StatsPanelViewModel::checkDayRollover()
{
    if (todayKey() != m_lastTodayKey)
        markDataChanged();
}

// --- the trend period

void StatsPanelViewModel::autoSelectTrendPeriod(const QString &today)
{
    if (trendPeriodStore().hasStoredChoice())
        return;
    const QList<TimerSession> &sessions = m_env.stats->file().sessions;
    if (sessions.isEmpty())
        return;
    // The list is not assumed to be sorted, and every session counts here, whatever the filter.
    const QString *earliest = &sessions.front().localDateKey;
    for (const TimerSession &session : sessions)
        if (session.localDateKey < *earliest)
            earliest = &session.localDateKey;
    const std::optional<qint64> days = daysBetween(*earliest, today);
    // An earliest session 7 days before today gives 7 and selects the month; 6 days leaves the
    // period as it is. A key that cannot be read as a date gives no difference and also changes
    // nothing.
    if (days && *days >= 7)
        trendPeriodStore().select(StatsTrendPeriod::month);
}

std::optional<qint64> StatsPanelViewModel::daysBetween(const QString &from, const QString &to)
{
    const Vodoziriru::Calendar calendar = StatsCalendar::dayCalendar();
    const auto start = StatsCalendar::date(from, calendar);
    const auto end = StatsCalendar::date(to, calendar);
    if (!start || !end)
        return std::nullopt;
    return calendar.difference(Vodoziriru::Calendar::Component::day, *start, *end);
}

// --- stored choices

StatsProjectFilter StatsPanelViewModel::loadStoredFilter() const
{
    const StatsProjectFilter stored
        = StatsProjectFilter::fromStoredValue(m_env.defaults->string(QString::fromLatin1(filterKey)));
    return sanitizedFilter(stored, m_env.projects->projects());
}

StatsProjectFilter StatsPanelViewModel::sanitizedFilter(
    const StatsProjectFilter &filter, const QList<StatsProject> &projects)
{
    // Only a filter on a project names something that can disappear; the other kinds pass
    // unchanged.
    if (filter.kind != StatsProjectFilter::Kind::project)
        return filter;
    for (const StatsProject &project : projects)
        if (project.id == filter.id && !project.archivedAt)
            return filter;
    return StatsProjectFilter::all();
}

void StatsPanelViewModel::saveFilter()
{
    m_env.defaults->setString(QString::fromLatin1(filterKey), filterStore().value().storedValue());
}

QSet<StatsLedgerFilterOption> StatsPanelViewModel::loadHiddenLedgerOptions() const
{
    QSet<StatsLedgerFilterOption> hidden;
    // A missing array hides nothing, and entries that are not strings or name no known option are
    // skipped.
    for (const QVariant &entry :
        m_env.defaults->array(QString::fromLatin1(ledgerHiddenKey)).value_or(QVariantList()))
        if (entry.typeId() == QMetaType::QString)
            if (const auto option = statsLedgerFilterOptionFromRaw(entry.toString()))
                hidden.insert(*option);
    return hidden;
}

void StatsPanelViewModel::saveHiddenLedgerOptions()
{
    QStringList names;
    for (StatsLedgerFilterOption option : hiddenLedgerOptions())
        names << toString(option);
    // A QSet has no fixed order; sorting makes the same set store the same array.
    names.sort();
    m_env.defaults->set(QString::fromLatin1(ledgerHiddenKey), QVariantList(names.cbegin(), names.cend()));
}

// --- pure helpers of the views

QList<StatsProjectChip> StatsPanelViewModel::projectChips(
    const QList<StatsProject> &projects, const FreeFlowSlot &freeFlowSlot)
{
    QList<StatsProject> active;
    for (const StatsProject &project : projects)
        if (!project.archivedAt)
            active << project;
    // The default place is after the last active project, and it also holds when the anchor is
    // archived or missing.
    qsizetype slot = active.size();
    if (freeFlowSlot.kind == FreeFlowSlot::Kind::first) {
        slot = 0;
    } else if (freeFlowSlot.kind == FreeFlowSlot::Kind::after) {
        for (qsizetype i = 0; i < active.size(); ++i) {
            if (active[i].id == freeFlowSlot.anchor) {
                slot = i + 1;
                break;
            }
        }
    }
    QList<StatsProjectChip> chips { { StatsProjectFilter::all(), std::nullopt } };
    for (const StatsProject &project : active)
        chips.push_back({ StatsProjectFilter::project(project.id), project });
    // The + 1 steps over the leading chip for all. With projects A, B, C and the place after B,
    // slot is 2 and the chips become all, A, B, none, C; with no active project they are all,
    // none.
    chips.insert(slot + 1, { StatsProjectFilter::none(), std::nullopt });
    return chips;
}

QList<StatsProject> StatsPanelViewModel::projectChoices(
    const TimerSession &session, const QList<StatsProject> &projects)
{
    QList<StatsProject> active;
    for (const StatsProject &project : projects)
        if (!project.archivedAt)
            active << project;
    if (!session.projectId || projects.isEmpty())
        return active;
    for (const StatsProject &project : projects) {
        if (project.id == *session.projectId) {
            // The session's own project stays a choice though archived, placed last; one that is
            // no longer in the list is not added.
            if (project.archivedAt)
                active << project;
            break;
        }
    }
    return active;
}

QString StatsPanelViewModel::sessionMenuTitle(const std::optional<QUuid> &projectId)
{
    return projectId ? QStringLiteral("stats_session_menu_change")
                     : QStringLiteral("stats_session_menu_assign");
}

bool StatsPanelViewModel::ledgerShows(
    const TimerSession &session, const QSet<StatsLedgerFilterOption> &hidden)
{
    if (hidden.isEmpty())
        return true;
    const StatsLedgerFilterOption kind = session.type == SessionType::work
        ? StatsLedgerFilterOption::focus
        : StatsLedgerFilterOption::breakTime;
    // A cancelled session has to pass two tests: hiding focus removes a cancelled work session
    // along with the other work, and hiding only cancelled removes it while the other work stays.
    if (hidden.contains(kind))
        return false;
    if (session.status == SessionStatus::cancelled)
        return !hidden.contains(StatsLedgerFilterOption::cancelled);
    return true;
}

} // namespace Tavelune
