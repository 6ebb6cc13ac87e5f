#pragma once

#include "Tavelune/MainWindow/BottomPanel.h"
#include "Tavelune/MainWindow/Pomodoro.h"
#include "Tavelune/Stats/SessionType.h"
#include "Tavelune/Timer/AppState.h"
#include "Tavelune/Timer/AudioConductor.h"
#include "Tavelune/Timer/AudioConductorPorts.h"
#include "Tavelune/Timer/CountDownTimer.h"
#include "Tavelune/Timer/CountdownEnd.h"
#include "Tavelune/Timer/PassthroughSubject.h"
#include "Tavelune/Timer/ReviewOutcome.h"
#include "Tavelune/Timer/TimerEffect.h"
#include "Tavelune/Timer/TimerFacts.h"
#include "Tavelune/Timer/Ports/TimerPublisher.h"

#include "MoreUI/Helpers/SheetDialogType.h"

#include "Vodoziriru/Flow/ObservableObject.h"
#include "Vodoziriru/Flow/Published.h"
#include "Vodoziriru/Flow/Signal.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Vodoziriru {
class Chron;
}

namespace Platform {
class SystemWakeMonitor;
}

namespace LoFiPlayerKit {
class LoFiTransport;
}

namespace Tavelune {

class AudioRouteGuard;
class MainWindowVisibility;
class Stats;

// The observable state the main window, the menus, the menu-bar item and the
// panels bind to, and the place where the timer's pieces meet: it owns the one
// countdown of the process, the timer state, the focus or break mode, the
// header's pomodoro row, the bottom-panel page and the display refresher.
//
// Every assignment of `appState`, also of the value it already holds, reacts in
// two stages: the transition effects run inside the assignment; the effects of
// entering the assigned state run on a later turn of the main queue, one turn
// per assignment, in assignment order. Main thread only.
class MainViewModel final : public Vodoziriru::ObservableObject, public AudioConductorPorts
{
    Q_OBJECT
public:
    // Short sounds: a named click, and the end-of-countdown sound as the
    // settings choose it.
    struct Sounds
    {
        std::function<void(const QString &name, const QString &ext, float volume)> play;
        std::function<void()> playEndSound;
    };

    // What the view model reads time from and the services it drives; empty
    // members mean the application's own.
    struct Environment
    {
        Stopwatch::Clock mediaClock;
        CountDownTimer::WallClock wallClock;
        // The countdown's wall clock: the system's in UTC, or `wallClock` when that is given.
        CountDownTimer::WallClock countdownClock;
        Stats *stats = nullptr;
        TimerScheduler *timers = nullptr;
        Vodoziriru::Chron *chron = nullptr;
        Platform::SystemWakeMonitor *wake = nullptr;
        MainWindowVisibility *visibility = nullptr;
        Sounds sounds;
        std::function<void(AppState timerState, bool preventSleep)> syncSleep;
    };

    // The instance of the process, made and wired on first use.
    static MainViewModel &shared();
    // The instance of the process once shared() has made it; none before.
    static MainViewModel *sharedIfMade();

    MainViewModel();
    explicit MainViewModel(Environment environment);
    ~MainViewModel() override;

    // --- published state
    Vodoziriru::Published<bool> breakModeEnabled { this, false };
    Vodoziriru::Published<std::vector<Pomodoro>> pomodorosWork { this };
    Vodoziriru::Published<bool> hideHeaderPlayerControls { this, false };
    Vodoziriru::Published<BottomPanel> showBottomPanel { this, BottomPanel::none };
    Vodoziriru::Published<AppState> appState { this, AppState::idle };
    // The sheet shown over the main panel; closing it writes none back.
    Vodoziriru::Published<MoreUI::SheetDialogType> sheet { this };
    // The expiry reminder's timer; the one made at construction is never subscribed.
    Vodoziriru::Published<TimerPublisher> timerPlaySoundEach5minsIfExired { this,
        TimerPublisher { 1500.0, 0.0 } };

    // --- plain state
    QDateTime pomodoroLastRefresh() const { return m_pomodoroLastRefresh; }
    BottomPanel lastOpenPanel() const { return m_lastOpenPanel; }
    void setLastOpenPanel(BottomPanel panel) { m_lastOpenPanel = panel; }
    CountDownTimer &cdTimer() { return *m_cdTimer; }
    const CountDownTimer &cdTimer() const { return *m_cdTimer; }
    const TimerPublisher &displayTimeRefresher() const { return m_displayTimeRefresher; }
    bool hasDisplayTimeRefresherToken() const { return bool(m_displayTimeRefresherToken); }
    std::optional<double> displayTickPeriod() const { return m_displayTickPeriod; }
    bool hasReminderToken() const { return bool(m_timerPlaySoundEach5minsIfExiredToken); }
    bool nextStopIsAuto() const { return m_nextStopIsAuto; }
    bool restoringSession() const { return m_restoringSession; }
    bool raisingRestoredPause() const { return m_raisingRestoredPause; }
    bool fadeOutArmed() const { return m_fadeOutArmed; }
    std::optional<BottomPanel> hiddenPanelByTimer() const { return m_hiddenPanelByTimer; }
    bool panelChangeIsAutomatic() const { return m_panelChangeIsAutomatic; }
    bool panelSetByAutomation() const { return m_panelSetByAutomation; }
    void setPanelSetByAutomation(bool automatic) { m_panelSetByAutomation = automatic; }
    AudioConductor &audioConductor() { return m_audioConductor; }

    // --- icon snapshot
    // Hands the countdown's figures to the dock and menu-bar icons when they changed.
    void refreshIconSnapshot();

    // --- display refresher
    void syncTickRate(AppState appState, bool visible);
    void subscribeDisplayRefresher();
    void tick();
    void windowVisibilityChanged(bool visible);

    // --- countdown length
    void applyPlusMinus(int delta);
    // Whether applyPlusMinus(delta) would change the length now.
    bool plusMinusApplies(int delta) const;
    void setBaseMinutes(int by);
    void adjustRunningTimer(int by);
    void applyPickedMinutes(int minutes);
    void resetDurationFromConfig();
    void breakModeChanged();

    // --- pomodoro row
    void refreshPomodoros();
    void deleteLastSession();
    void resetTodaysTime();
    void setupDayRefresh();
    void refreshPomodorosIfStale();

    // --- the bottom panel (MainViewModel+BottomPanel.cpp)
    // Runs inside every assignment of showBottomPanel, given the page shown
    // before: remembers the last open page, stores a page the user chose and
    // tells the pages whether they are on screen.
    void bottomPanelDidChange(BottomPanel from);
    // Writes the page into the settings record when it differs from the stored one.
    void persistBottomPanelPage(BottomPanel page);
    // The page shown is one of the pager's.
    bool showsPagerPanel() const;
    // Hides the page while a countdown runs and brings it back when the timer
    // is idle again, when the settings ask for it.
    void panelFollowTimer(AppState from, AppState to);
    // Opens the page the settings keep, once at launch; after a countdown was
    // restored paused with the page following the timer, only when it stops.
    void restoreBottomPanelAtLaunch();

    // --- effects
    TimerFacts timerFacts() const;
    void execute(const TimerEffect &effect);
    void onTick(bool atFadePoint);

    // --- commands
    void startPause();
    void endCountdown(CountdownEnd end);
    void handleButtonActionSignal(CountdownEnd end);
    void restoreTimerAtLaunch(SessionType type, qint64 plannedSec, qint64 activeSec);
    void armReminder();
    void reminderFired();
    void applyReviewOutcome(ReviewOutcome outcome);

    // --- audio: the ports of the audio rules, the sounds command, the streaming
    // transport's hooks and the wake gate (MainViewModel+Audio.cpp)
    void openPanel(BottomPanel page) override;
    void closePanel() override;
    void noteTimerState(AppState state) override;
    void pauseLoFi() override;
    void resumeLoFi() override;
    void rememberSounds(const std::vector<Murmel> &sounds) override;
    void markLoFiWanted() override;
    AudioFacts makeAudioFacts(const AudioEvent &event) override;
    void userToggledSounds();
    void handleUserTransport(bool play, const QString &source);
    QString applyLoFiMute(bool muted);
    bool remotePlayAllowed(const QString &source) const;
    LoFiPlayerKit::LoFiTransport &lofiTransport();
    AudioRouteGuard &audioRouteGuard();
    std::optional<QDateTime> lastSystemWake() const;

private:
    struct AudioSide;

    void setupSubscriptions();
    void observeBottomPanel();
    // Changes the page as the timer rule or the launch does: not stored as the user's choice.
    void showPanelAutomatically(BottomPanel page);
    void setupAudio();
    void installUserTransportHook();
    void observeSystemWake();
    void noteSystemWake(const QString &source);
    void wireAudioRouteGuard();
    void stateDidSet(AppState to);
    void handleAudioEvent(const AudioEvent &event);
    void stateEntered(AppState state);
    void rebuildCountdown(int minutes);
    // Ends the countdown under way as a manual stop before a new one replaces it:
    // the ended one was a break when `endedBreak`, and the stop switches no mode.
    void stopForNewCountdown(bool endedBreak);
    void storeCurrentModeDuration(int minutes);
    int slotCount() const;
    int todaysSessionCount(SessionType type) const;
    SessionType currentSessionType() const;
    QDateTime now() const;
    Stats &stats() const;
    void playSound(const QString &name);

    Environment m_env;
    std::shared_ptr<Vodoziriru::Flow::Signal<bool>> m_headerControlsSignal;
    QDateTime m_pomodoroLastRefresh;
    std::vector<Cancellable> m_dayRefreshTokens;
    BottomPanel m_lastOpenPanel = BottomPanel::none;
    std::unique_ptr<CountDownTimer> m_cdTimer;
    Cancellable m_timerPlaySoundEach5minsIfExiredToken;
    TimerPublisher m_displayTimeRefresher { 1.0, 0.2 };
    Cancellable m_displayTimeRefresherToken;
    std::optional<double> m_displayTickPeriod = 1.0;
    Cancellable m_statsMergedExternallyToken;
    Cancellable m_statsUndoToken;
    std::vector<Cancellable> m_appSignalTokens;
    std::vector<Cancellable> m_stateTokens;
    bool m_nextStopIsAuto = false;
    bool m_restoringSession = false;
    bool m_raisingRestoredPause = false;
    bool m_fadeOutArmed = false;
    std::optional<BottomPanel> m_hiddenPanelByTimer;
    bool m_panelChangeIsAutomatic = false;
    bool m_panelSetByAutomation = false;
    AudioConductor m_audioConductor;
    std::shared_ptr<AudioSide> m_audio;

    // Set while stopForNewCountdown() runs: the mode of the countdown it ends.
    std::optional<bool> m_interruptedBreak;
    // The state the last assignment left, for the transition of the next one.
    AppState m_reactedState = AppState::idle;
    Cancellable m_stateDidSet;
    // The page the last assignment of showBottomPanel left, for the next one.
    BottomPanel m_reactedPanel = BottomPanel::none;
    Cancellable m_bottomPanelDidSet;
};

} // namespace Tavelune
