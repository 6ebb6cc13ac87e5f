/*
 * Connects the running program to usage analytics. start() hands over the switch and follows its
 * changes; startUsageObservers() then subscribes to players, windows, sleep and quit, and passes
 * what they report to the recorder. At launch and at each new day, the per-day state is joined
 * with sessions and settings into one event for each due day with real use. start() has to come
 * first, and under a test run it does nothing, which keeps the observers off as well. Time,
 * settings and session data are read through replaceable hooks, while the sound readings use the
 * shared players directly.
 */
#include "Tavelune/Analytics/UsageAnalyticsWiring.h"

#include "LoFiPlayerKit/LoFiTransport.h"
#include "Platform/DispatchQueue.h"
#include "Platform/LaunchAtLogin.h"
#include "Platform/SystemWakeMonitor.h"
#include "Platform/UserDefaults.h"
#include "Tavelune/Analytics/Ports/AnalyticsCloudSync.h"
#include "Tavelune/MainWindow/BottomPanel.h"
#include "Tavelune/Shell/GlobalShortcuts.h"
#include "Tavelune/Sound/MurmelSliderPanelViewModel.h"
#include "Tavelune/Stats/Stats.h"
#include "Tavelune/Timer/MainViewModel.h"
#include "Tavelune/Timer/Ports/AudioMute.h"
#include "Tavelune/Timer/Ports/MurmelPlayer.h"
#include "Vodoziriru/Timers/Chron.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tavelune {

using namespace Qt::StringLiterals;

namespace {

// Whole seconds of a stored meter; a value no run could have written reads as 0.
qint64 wholeSeconds(double seconds)
{
    // NaN, infinities and negative values become 0; 59.9 becomes 59.
    if (!std::isfinite(seconds) || seconds <= 0)
        return 0;
    // The largest qint64 rounds up to 2^63 as a double, so a value at or above it would not fit
    // the cast below.
    if (seconds >= double(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    return qint64(seconds);
}

std::vector<Murmel> audibleTiles(const std::vector<MurmelCnfg> &items)
{
    std::vector<Murmel> sounds;
    for (const MurmelCnfg &item : items)
        if (!item.disabled && item.volume > 0)
            sounds.push_back(item.murmel);
    // A fixed order lets distinct() treat a mere rearrangement of the tiles as no change. Moving a
    // volume from 0.4 to 0.6 also gives the same list.
    std::sort(sounds.begin(), sounds.end());
    return sounds;
}

} // namespace

UsageAnalyticsWiring::UsageAnalyticsWiring(
    OptInAnalyticsService &service, Platform::UserDefaults &defaults, Environment environment)
    : m_service(service)
    , m_defaults(defaults)
    , m_environment(std::move(environment))
{
    // Each hook left empty gets the program's own source. The shared objects are reached when a
    // hook is called, not while this constructor runs.
    Environment &e = m_environment;
    if (!e.now)
        e.now = [] { return QDateTime::currentDateTime(); };
    if (!e.isTestRun)
        e.isTestRun = isAnalyticsTestRun;
    if (!e.settings)
        e.settings = [] { return ConfigFile::stored(); };
    if (!e.settingsSignal)
        e.settingsSignal = [] { return ConfigFile::document()->contentSignal(); };
    if (!e.sessionsOfDay)
        e.sessionsOfDay = [](const QString &day) { return Stats::shared().byDay().value(day); };
    if (!e.unarchivedProjects)
        e.unarchivedProjects = [] {
            const auto &projects = Stats::shared().file().projects;
            // A project without an archive date counts as unarchived.
            return qint64(std::count_if(
                projects.begin(), projects.end(), [](const StatsProject &p) { return !p.archivedAt; }));
        };
    if (!e.launchAtLogin)
        e.launchAtLogin = [] { return Platform::LaunchAtLogin().isEnabled(); };
    if (!e.globalHotkey)
        e.globalHotkey = [] {
            return !GlobalShortcuts::shared()
                        .shortcut(QString::fromLatin1(GlobalShortcuts::toggleMainWindow))
                        .isEmpty();
        };
    if (!e.iCloudSync)
        e.iCloudSync = [] { return AnalyticsCloudSync::shared().isEnabled(); };
    if (!e.installObservers)
        e.installObservers = installAppObservers;
}

UsageAnalyticsWiring::UsageAnalyticsWiring(OptInAnalyticsService &service, Platform::UserDefaults &defaults)
    : UsageAnalyticsWiring(service, defaults, Environment {})
{ }

AnalyticsDayRecorder &UsageAnalyticsWiring::recorder()
{
    // Built on first use. It gets the settings hook and not a value, so the switch can be read
    // again whenever the recorder asks.
    if (!m_recorder)
        m_recorder.emplace(m_service.state(), std::nullopt,
            [settings = m_environment.settings] { return settings().analyticsEnabled; });
    return *m_recorder;
}

void UsageAnalyticsWiring::start()
{
    if (isStarted() || m_environment.isTestRun())
        return;
    setIsStarted(true);
    const ConfigFile settings = m_environment.settings();
    // The choice counts as known only once the user has seen what is collected:
    // a record without the consent key reads as on.
    const bool knowsChoice
        = !settings.firstRun && m_defaults.boolValue(QString::fromLatin1(disclosureSeenKey));
    // When the choice is not known yet, the service keeps events in its pending list instead of
    // sending them.
    m_service.start(settings.analyticsEnabled, knowsChoice);
    m_consentSignal
        = m_environment.settingsSignal()
              ->map([](const ConfigFile &record) { return record.analyticsEnabled; })
              ->distinct()
              ->onUpdate(this, Platform::DispatchQueue::main(), [](UsageAnalyticsWiring &self, bool on) {
                  self.m_service.consentChanged(on);
                  self.recorder().restartOpenMeters(self.m_environment.now());
              });
}

bool UsageAnalyticsWiring::noteFeature(AnalyticsDayFeature feature, const QDateTime &at)
{
    // Before start() this answers false without creating the recorder.
    return isStarted() && recorder().noteFeature(feature, at);
}

void UsageAnalyticsWiring::note(AnalyticsDayFeature feature)
{
    noteFeature(feature, m_environment.now());
}

void UsageAnalyticsWiring::startUsageObservers()
{
    if (!isStarted() || m_usageObserversStarted)
        return;
    // Must be set before the call to sendDailyUsageIfDue() below, which returns at once without
    // it.
    m_usageObserversStarted = true;
    m_environment.installObservers(*this);
    // Covers days that ended while the program was not running; the daily schedule handles later
    // ones.
    sendDailyUsageIfDue(m_environment.now());
}

void UsageAnalyticsWiring::installAppObservers(UsageAnalyticsWiring &wiring)
{
    const auto main = Platform::DispatchQueue::main();
    auto &tokens = wiring.m_cancellables;
    MurmelPlayer &player = MurmelPlayer::shared();

    tokens.push_back(player.isPlaying.signal()->distinct()->onUpdate(
        &wiring, main, [](UsageAnalyticsWiring &self, bool playing) {
            // Only the change to playing counts as use of the sounds; stopping adds nothing.
            if (playing)
                self.note(AnalyticsDayFeature::sounds);
        }));
    // The first value is skipped, so only pages delivered after it can count as an opening.
    tokens.push_back(MainViewModel::shared().showBottomPanel.signal()->skipFirst()->onUpdate(
        &wiring, main, [](UsageAnalyticsWiring &self, BottomPanel page) {
            if (page == BottomPanel::stats)
                self.note(AnalyticsDayFeature::statsOpened);
        }));

    // The three inputs only trigger a fresh read of what the player makes audible.
    const auto soundInput = [&wiring, main](auto signal, int bit) {
        return signal->distinct()->onUpdate(&wiring, main, [bit](UsageAnalyticsWiring &self, const auto &) {
            // Each input sets its own bit: 1 for tiles, 2 for playing, 4 for mute. Tiles and
            // playing give 3 and no read; mute makes it 7, and from then on a change of any input
            // triggers one.
            self.m_soundInputsSeen |= bit;
            if (self.m_soundInputsSeen == 7)
                self.recordSoundsUsage();
        });
    };
    tokens.push_back(soundInput(MurmelSliderPanelViewModel::shared().items.signal()->map(audibleTiles), 1));
    tokens.push_back(soundInput(player.isPlaying.signal(), 2));
    tokens.push_back(soundInput(AudioMute::shared().isMuted.signal(), 4));

    QObject::connect(&MainViewModel::shared().lofiTransport(),
        &Vodoziriru::ObservableObject::objectWillChange, &wiring, &UsageAnalyticsWiring::scheduleLofiUsage);
    // The connection above reports changes only, so a track already sounding needs this first
    // read.
    wiring.recordLofiUsage();

    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &wiring, [&wiring] {
        // The native window carries another name than its widget.
        const QWidget *active = QApplication::activeWindow();
        if (active && active->objectName() == u"WhatsNewWindow"_s)
            wiring.note(AnalyticsDayFeature::whatsNewOpened);
    });
    Platform::SystemWakeMonitor &wake = Platform::SystemWakeMonitor::shared();
    QObject::connect(&wake, &Platform::SystemWakeMonitor::willSleep, &wiring,
        [&wiring] { wiring.recorder().systemWillSleep(wiring.m_environment.now()); });
    QObject::connect(&wake, &Platform::SystemWakeMonitor::woke, &wiring, [&wiring](const QString &source) {
        // The monitor reports more than one kind of wake through this signal's text; other sources
        // leave the recorder alone.
        if (source == u"didWake"_s)
            wiring.recorder().systemDidWake(wiring.m_environment.now());
    });
    // A direct connection runs the checkpoint inside the signal. A queued call might never run
    // once the event loop has ended.
    QObject::connect(
        qApp, &QCoreApplication::aboutToQuit, &wiring,
        [&wiring] { wiring.recorder().checkpoint(wiring.m_environment.now()); }, Qt::DirectConnection);
    // The scheduled block holds a QPointer, which turns null when the wiring is destroyed, so a
    // late call does nothing.
    wiring.m_dayToken = Vodoziriru::Chron::shared()->schedule(
        Vodoziriru::ScheduleType::everyDayBeginning(), [weak = QPointer<UsageAnalyticsWiring>(&wiring)] {
            if (weak)
                weak->sendDailyUsageIfDue(weak->m_environment.now());
        });
}

void UsageAnalyticsWiring::recordSoundsUsage()
{
    // One reading of the clock serves both calls, so the meter and the set of sounds cannot land
    // on different days around midnight.
    const QDateTime now = m_environment.now();
    QSet<AnalyticsSound> sounds;
    for (Murmel murmel : MurmelPlayer::shared().audibleSounds())
        sounds.insert(analyticsSound(murmel));
    // An empty set marks the meter as not audible, for example when nothing plays.
    recorder().setAudible(AnalyticsMeter::sounds, !sounds.isEmpty(), now);
    recorder().noteSounds(sounds, now);
}

void UsageAnalyticsWiring::scheduleLofiUsage()
{
    // The first call sets the flag and queues a read; further calls return until that read has
    // begun.
    if (std::exchange(m_lofiScheduled, true))
        return;
    // Several changes in one turn of the loop make one read, on the next turn.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before reading, so a change that arrives during the read can queue another
            // one.
            m_lofiScheduled = false;
            recordLofiUsage();
        },
        Qt::QueuedConnection);
}

void UsageAnalyticsWiring::recordLofiUsage()
{
    const LoFiPlayerKit::LoFiTransport &transport = MainViewModel::shared().lofiTransport();
    const QDateTime now = m_environment.now();
    if (!transport.isSounding()) {
        recorder().setAudible(AnalyticsMeter::lofi, false, now);
        return;
    }
    // A muted track still counts as use of the feature, but it adds no audible time and no track.
    note(AnalyticsDayFeature::lofi);
    const bool muted = transport.isMuted();
    recorder().setAudible(AnalyticsMeter::lofi, !muted, now);
    // The identifier is stored in one spelling, upper case without braces, so the same track is
    // not counted twice in a day.
    if (!muted && transport.currentTrackID())
        recorder().noteTrack(transport.currentTrackID()->toString(QUuid::WithoutBraces).toUpper(), now);
}

void UsageAnalyticsWiring::sendDailyUsageIfDue(const QDateTime &now)
{
    if (!m_usageObserversStarted)
        return;
    const std::optional<QString> lastDay = m_defaults.string(QString::fromLatin1(lastDayKey));
    // The same calendar gives today's key and the list of due days, so both agree on where a day
    // begins.
    const Vodoziriru::Calendar calendar = StatsCalendar::dayCalendar();
    const QStringList due
        = AnalyticsDailyUsage::pendingDayKeys(lastDay, StatsCalendar::dayKey(now, calendar), 3, calendar);
    if (due.isEmpty())
        return;
    // Comes before the reads in dailyUsage(), which take the meters from stored state and not from
    // the recorder.
    recorder().checkpoint(now);
    for (const QString &day : due) {
        const AnalyticsDailyUsage usage = dailyUsage(day);
        // A restore or a look at the news window is not real use by itself. A day with only those
        // and no sessions is skipped; one with sounds is reported.
        const bool used
            = std::any_of(usage.features.begin(), usage.features.end(), [](AnalyticsDayFeature f) {
                  return f != AnalyticsDayFeature::restored && f != AnalyticsDayFeature::whatsNewOpened;
              });
        if (usage.focusSessions > 0 || usage.breakSessions > 0 || used)
            m_service.track(AnalyticsEvent::dailyUsage(usage), now);
    }
    // Written after the loop and also when days were skipped, so unused days are not examined
    // again at the next check.
    m_defaults.setString(QString::fromLatin1(lastDayKey), due.last());
}

AnalyticsDailyUsage UsageAnalyticsWiring::dailyUsage(const QString &day)
{
    // Sessions, features and meters belong to the given day, but settings and the project count
    // are read now. A report on Monday made on Wednesday carries Wednesday's focus length.
    const ConfigFile settings = m_environment.settings();
    const AnalyticsState &state = m_service.state();
    const std::vector<TimerSession> sessions = m_environment.sessionsOfDay(day);
    return AnalyticsDailyUsage::make(sessions, day,
        {
            .projectsTotal = m_environment.unarchivedProjects(),
            .focusLengthMinutes = settings.timerDurationWork,
            .breakLengthMinutes = settings.timerDurationBreak,
            .features = state.dayFeatures(day),
            .sounds = state.daySounds(day),
            .soundsSeconds = wholeSeconds(state.meterSeconds(AnalyticsMeter::sounds, day)),
            .lofiSeconds = wholeSeconds(state.meterSeconds(AnalyticsMeter::lofi, day)),
            .lofiTracks = state.dayValues(QString::fromLatin1(AnalyticsState::dayLofiTracksKey), day).size(),
            .settings = currentSettingsState(),
        });
}

AnalyticsSettingsState UsageAnalyticsWiring::currentSettingsState() const
{
    const ConfigFile settings = m_environment.settings();
    // Stays in place for any location other than tray or dock.
    AnalyticsIconMode icon = AnalyticsIconMode::both;
    if (settings.appIconLocation == AppIconLocation::tray)
        icon = AnalyticsIconMode::menubar;
    else if (settings.appIconLocation == AppIconLocation::dock)
        icon = AnalyticsIconMode::dock;
    return {
        .iconMode = icon,
        .keepAwake = settings.proPreventSleep,
        .onTop = settings.wndPinnedOnTop,
        .hidePanel = settings.hidePanelOnTimerStart,
        .audioFollowsTimer = settings.audioFollowsTimer,
        .iCloudSync = m_environment.iCloudSync(),
        .launchAtLogin = m_environment.launchAtLogin(),
        .globalHotkey = m_environment.globalHotkey(),
    };
}

} // namespace Tavelune
