/*
 * Ties the view model to its sound sources. setupAudio creates the AudioSide, registers the view
 * model as the conductor's ports and installs the hooks, each of which captures a weak pointer to
 * the view model. A user command gathers AudioFacts, lets the conductor decide and hands the
 * decision back to it to apply, while the small port methods do the actual pausing, resuming,
 * panel switching and storing. Whatever touches the transport or the guard dereferences m_audio,
 * so setupAudio has to run first.
 */
#include "Tavelune/Timer/MainViewModel.h"

#include "Tavelune/Sound/MurmelSliderPanelViewModel.h"
#include "Tavelune/Timer/ConfigFile.h"
#include "Tavelune/Timer/Ports/AudioMute.h"
#include "Tavelune/Timer/Ports/AudioRouteGuard.h"
#include "Tavelune/Timer/Ports/MurmelPlayer.h"

#include "LoFiPlayerKit/LoFiTransport.h"
#include "Platform/SystemWakeMonitor.h"

#include <QPointer>

namespace Tavelune {

using namespace Qt::StringLiterals;

namespace {

// After a wake, plays the streaming player did not ask for are held back this long:
// a page reloading after sleep must not start music on its own.
constexpr qint64 remotePlayHoldAfterWakeMs = 20'000;

} // namespace

// The view model's audio side: the streaming transport, the route guard and the
// subscriptions that feed them.
struct MainViewModel::AudioSide
{
    std::shared_ptr<LoFiPlayerKit::LoFiTransport> lofiTransport
        = Vodoziriru::makeObservable<LoFiPlayerKit::LoFiTransport>();
    std::unique_ptr<AudioRouteGuard> audioRouteGuard = AudioRouteGuard::make();
    // Declared after audioRouteGuard, so it is released before the guard is destroyed; the sink
    // behind it holds a raw pointer to that guard.
    std::shared_ptr<Vodoziriru::Flow::Cancellable> murmelStartedToken;
    std::vector<std::shared_ptr<QObject>> systemWakeTokens;
    // Empty until a wake has been noted, which remotePlayAllowed takes to mean that nothing is
    // held back.
    std::optional<QDateTime> lastSystemWake;
};

LoFiPlayerKit::LoFiTransport &MainViewModel::lofiTransport()
{
    return *m_audio->lofiTransport;
}

AudioRouteGuard &MainViewModel::audioRouteGuard()
{
    return *m_audio->audioRouteGuard;
}

std::optional<QDateTime> MainViewModel::lastSystemWake() const
{
    return m_audio->lastSystemWake;
}

void MainViewModel::setupAudio()
{
    // Must come first: the hook installers below write into the transport and the guard that this
    // object owns.
    m_audio = std::make_shared<AudioSide>();
    m_audioConductor.setPorts(this);
    // The mute applier is stored in a shared object that can outlive this view model, so it checks
    // the pointer and answers "no transport" once the view model is gone.
    const QPointer<MainViewModel> weak(this);
    AudioMute::shared().lofiApplier
        = [weak](bool muted) { return weak ? weak->applyLoFiMute(muted) : u"no transport"_s; };
    installUserTransportHook();
    observeSystemWake();
    wireAudioRouteGuard();
}

// --- the ports of the audio rules

void MainViewModel::openPanel(BottomPanel page)
{
    showBottomPanel = page;
}

void MainViewModel::closePanel()
{
    showBottomPanel = BottomPanel::none;
}

void MainViewModel::noteTimerState(AppState state)
{
    m_audio->audioRouteGuard->noteTimerTransport(appStateName(state));
}

void MainViewModel::pauseLoFi()
{
    m_audio->lofiTransport->pause();
}

void MainViewModel::resumeLoFi()
{
    m_audio->lofiTransport->play();
}

void MainViewModel::rememberSounds(const std::vector<Murmel> &sounds)
{
    ConfigFile::setField(&ConfigFile::murmelRecentSet, sounds);
}

void MainViewModel::markLoFiWanted()
{
    ConfigFile::setField(&ConfigFile::lofiWantsToPlay, true);
}

// Takes the settings from one stored snapshot and the rest from the live players, so call it
// before acting on the decision. The tiles and the recent set are filled in for userToggledSounds
// alone; for other events both fields keep their initial values.
AudioFacts MainViewModel::makeAudioFacts(const AudioEvent &event)
{
    const ConfigFile config = ConfigFile::stored();
    AudioFacts facts;
    facts.followsTimer = config.audioFollowsTimer;
    facts.breakMuted = config.murmlDisabledOnBreak && breakModeEnabled();
    facts.panel = showBottomPanel();
    facts.panelSetByAutomation = m_panelSetByAutomation;
    facts.soundsPlaying = MurmelPlayer::shared().isPlaying();
    facts.lofiPlaying = m_audio->lofiTransport->isPlaying();
    facts.lofiWanted = config.lofiWantsToPlay;
    if (event.kind == AudioEvent::Kind::userToggledSounds) {
        facts.tiles = MurmelSliderPanelViewModel::shared().items();
        facts.recentTiles = config.murmelRecentSet;
    }
    return facts;
}

// --- commands and hooks

void MainViewModel::userToggledSounds()
{
    if (!m_audioConductor.ports())
        return;
    // The decision rests on the state before the toggle: the facts are read before the guard's
    // flag is cleared and before anything starts or stops.
    const AudioEvent event = AudioEvent::userToggledSounds();
    const AudioDecision decision = m_audioConductor.decide(event, makeAudioFacts(event));
    // The user has just chosen: the guard must not bring back sound it paused.
    m_audio->audioRouteGuard->remotePauseHeldMurmel = false;
    m_audioConductor.apply(decision);
}

void MainViewModel::handleUserTransport(bool play, const QString &source)
{
    if (!m_audioConductor.ports())
        return;
    // The facts are read before markLoFiWanted stores its flag, so the decision sees the earlier
    // lofiWanted value. The guard hears of the user's choice before the decision is applied.
    const AudioEvent event = AudioEvent::userTransport(play, source);
    const AudioDecision decision = m_audioConductor.decide(event, makeAudioFacts(event));
    if (decision.markLoFiWanted)
        markLoFiWanted();
    m_audio->audioRouteGuard->noteUserTransport(play, source);
    m_audioConductor.apply(decision);
}

void MainViewModel::installUserTransportHook()
{
    const QPointer<MainViewModel> weak(this);
    m_audio->lofiTransport->onUserPlayPause = [weak](bool play, const QString &source) {
        if (weak)
            weak->handleUserTransport(play, source);
    };
}

// Passes the mute on whether or not the transport is activated; the returned text only tells the
// caller which of the two cases it was.
QString MainViewModel::applyLoFiMute(bool muted)
{
    LoFiPlayerKit::LoFiTransport &transport = *m_audio->lofiTransport;
    transport.setMuted(muted);
    return transport.isActivated() ? u"applied"_s : u"deferred (not loaded)"_s;
}

void MainViewModel::observeSystemWake()
{
    const QPointer<MainViewModel> weak(this);
    // Dropping the old receivers first keeps a repeated call from noting each wake twice.
    m_audio->systemWakeTokens.clear();
    if (m_env.wake) {
        // The receiver's lifetime is the subscription's: the token disconnects.
        auto receiver = std::make_shared<QObject>();
        QObject::connect(
            m_env.wake, &Platform::SystemWakeMonitor::woke, receiver.get(), [weak](const QString &source) {
                if (weak)
                    weak->noteSystemWake(source);
            });
        m_audio->systemWakeTokens.push_back(std::move(receiver));
    }
    // Installed even without a wake monitor; a play is then let through for as long as no wake has
    // been recorded.
    m_audio->lofiTransport->remotePlayGate
        = [weak](const QString &source) { return weak ? weak->remotePlayAllowed(source) : true; };
}

void MainViewModel::noteSystemWake(const QString &)
{
    // Each wake overwrites the last one, so a second wake within the hold starts the 20 seconds
    // again, whatever its source.
    m_audio->lastSystemWake = now();
}

// Answers the transport's gate. A pause passes at any time, and so does everything before the
// first noted wake. After a wake at 10:00:00, a play at 10:00:12 is 12,000 ms later and refused,
// while one at 10:00:20 reaches the limit exactly and is allowed.
bool MainViewModel::remotePlayAllowed(const QString &source) const
{
    if (source == u"pause"_s || !m_audio->lastSystemWake)
        return true;
    return m_audio->lastSystemWake->msecsTo(now()) >= remotePlayHoldAfterWakeMs;
}

void MainViewModel::wireAudioRouteGuard()
{
    AudioRouteGuard &guard = *m_audio->audioRouteGuard;
    const QPointer<MainViewModel> weak(this);
    guard.isMuted = [] { return AudioMute::shared().isMuted(); };
    guard.murmelPlaying = [] { return MurmelPlayer::shared().isPlaying(); };
    guard.lofiPlaying = [weak] { return weak && weak->m_audio->lofiTransport->isPlaying(); };
    // The two sources are handled separately: the murmel player is shared and can be stopped
    // without the view model, but the transport is reached only while the view model lives.
    guard.pause = [weak](bool murmel, bool lofi) {
        if (murmel)
            MurmelPlayer::shared().stop();
        if (lofi && weak && weak->m_audio->lofiTransport->isPlaying())
            weak->m_audio->lofiTransport->pause();
    };
    guard.resume = [weak](bool murmel, bool lofi) {
        if (murmel)
            MurmelPlayer::shared().play();
        if (lofi && weak)
            weak->m_audio->lofiTransport->play();
    };

    // Sound that starts (by whatever means) ends what the guard was holding.
    auto lastPlaying = std::make_shared<std::optional<bool>>();
    AudioRouteGuard *guardPtr = &guard;
    m_audio->murmelStartedToken
        = MurmelPlayer::shared().isPlaying.sink([weak, guardPtr, lastPlaying](bool playing) {
              if (*lastPlaying == playing)
                  return;
              *lastPlaying = playing;
              if (playing && weak)
                  guardPtr->forgetPending();
          });
    // Started last, when the hooks it calls and the subscription that clears its pending state are
    // in place.
    guard.start();
}

} // namespace Tavelune
