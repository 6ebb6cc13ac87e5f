/*
 * Events enter through handle(), which asks the ports for a snapshot of facts, turns event and
 * facts into an AudioDecision, and carries that out on the ambient player, the tiles panel and the
 * ports. Deciding and acting are kept apart, so a decision can be computed without being applied.
 * The two halves share m_core, which holds the last state seen and whether sound played at the
 * last pause. Since a repeated state decides to keep everything, each appState event should be
 * decided once, in the order it happened.
 */
#include "Tavelune/Timer/AudioConductor.h"

#include "Tavelune/Sound/MurmelSliderPanelViewModel.h"
#include "Tavelune/Timer/Ports/MurmelPlayer.h"

namespace Tavelune {

using namespace Qt::StringLiterals;

namespace {

using Sounds = AudioDecision::Sounds;
using LoFi = LoFiAutomation::Action;
using Outcome = MurmelTilesSwitch::Outcome;

// Ambient sound fades out over the last ten seconds of a countdown.
constexpr double timerFadeOutSeconds = 10.0;

// Base for the rules about ambient sound alone: the streaming player is kept as it is, and tiles,
// panel and markLoFiWanted stay at their do-nothing defaults for the caller to fill in.
AudioDecision soundsOnly(Sounds sounds, const QString &reason)
{
    AudioDecision d;
    d.sounds = sounds;
    d.soundsReason = reason;
    d.lofi = LoFi::keep;
    d.lofiReason = u"untouched"_s;
    return d;
}

} // namespace

AudioConductor::AudioConductor(MurmelPlayer *player, MurmelSliderPanelViewModel *tilesPanel)
    : m_player(player)
    , m_tilesPanel(tilesPanel)
{ }

MurmelPlayer &AudioConductor::player() const
{
    return m_player ? *m_player : MurmelPlayer::shared();
}

MurmelSliderPanelViewModel &AudioConductor::tilesPanel() const
{
    return m_tilesPanel ? *m_tilesPanel : MurmelSliderPanelViewModel::shared();
}

AudioDecision AudioConductor::decideAppState(AppState state, const AudioFacts &f)
{
    // handle() takes the facts before the stop is applied, so this records what was sounding as
    // the pause arrived. It comes ahead of the early return to keep the memory current in manual
    // mode too.
    if (state == AppState::paused)
        m_core.wasPlayingAtPause = f.soundsPlaying;
    // Copied before it is overwritten, since the change test and fromPause need the old state. In
    // manual mode the state is still recorded, so following the timer later does not make an old
    // state look new.
    const std::optional<AppState> prev = m_core.previousAppState;
    m_core.previousAppState = state;

    AudioDecision d;
    // The very first event has no previous state and counts as a change.
    const bool changed = !prev || *prev != state;
    if (!f.followsTimer) {
        d.sounds = Sounds::keep;
        d.soundsReason = u"manual"_s;
        d.lofi = LoFi::keep;
        d.lofiReason = u"manual"_s;
        return d;
    }

    const bool going = state == AppState::going;
    const bool fromPause = prev == AppState::paused;
    const auto startOrResume = [fromPause] { return fromPause ? u"resume"_s : u"start"_s; };

    // The first matching rule wins. Going from paused to going with page none and sound recorded
    // at the pause gives play (resume); with silence recorded it gives keep (wasSilentAtPause);
    // from idle it gives play (start).
    if (!changed) {
        d.sounds = Sounds::keep;
        d.soundsReason = u"noChange"_s;
    } else if (f.breakMuted) {
        d.sounds = Sounds::keep;
        d.soundsReason = u"breakMuted"_s;
    } else if (!going && f.panel == BottomPanel::murmel && !f.panelSetByAutomation) {
        // A murmel page the user opened keeps its sound when the countdown leaves going; a page
        // put there by automation does not.
        d.sounds = Sounds::keep;
        d.soundsReason = u"murmelPage"_s;
    } else if (!going) {
        d.sounds = Sounds::stop;
        d.soundsReason = appStateName(state);
    } else if (f.panel == BottomPanel::lofi) {
        d.sounds = Sounds::keep;
        d.soundsReason = u"lofiPage"_s;
    } else if (fromPause && !m_core.wasPlayingAtPause) {
        d.sounds = Sounds::keep;
        d.soundsReason = u"wasSilentAtPause"_s;
    } else {
        d.sounds = Sounds::play;
        d.soundsReason = startOrResume();
    }

    // The streaming player is decided independently, and here leaving going is tested before the
    // break mute. A change to paused while muted and streaming therefore keeps the sounds
    // (breakMuted) but pauses the player (paused).
    if (!changed) {
        d.lofi = LoFi::keep;
        d.lofiReason = u"noChange"_s;
    } else if (!going && f.lofiPlaying) {
        d.lofi = LoFi::pause;
        d.lofiReason = appStateName(state);
    } else if (!going) {
        d.lofi = LoFi::keep;
        d.lofiReason = u"notPlaying"_s;
    } else if (f.breakMuted) {
        d.lofi = f.lofiPlaying ? LoFi::pause : LoFi::keep;
        d.lofiReason = u"breakMuted"_s;
    } else if (f.lofiWanted && !f.lofiPlaying) {
        // Resuming needs the stored wish to play, so a countdown does not start a player that is
        // merely silent.
        d.lofi = LoFi::resume;
        d.lofiReason = startOrResume();
    } else {
        d.lofi = LoFi::keep;
        d.lofiReason = f.lofiPlaying ? u"alreadyPlaying"_s : u"off"_s;
    }
    return d;
}

// Apart from appState, the kinds are answered without m_core. The userTransport, userToggledSounds
// and tilesEdited branches do not test followsTimer, so these user actions count in manual mode as
// well.
AudioDecision AudioConductor::decide(const AudioEvent &event, const AudioFacts &f)
{
    using K = AudioEvent::Kind;
    switch (event.kind) {
    case K::appState:
        return decideAppState(event.state, f);
    case K::panel:
        switch (event.page) {
        case BottomPanel::stats:
            return soundsOnly(Sounds::keep, u"stats"_s);
        case BottomPanel::murmel:
            if (!f.followsTimer)
                return soundsOnly(Sounds::keep, u"manual"_s);
            // A page the timer brought back must not start sound by itself; only a page the user
            // chose does.
            return f.panelSetByAutomation ? soundsOnly(Sounds::keep, u"restoredByTimer"_s)
                                          : soundsOnly(Sounds::play, u"murmelPage"_s);
        case BottomPanel::none:
        case BottomPanel::lofi:
            break;
        }
        return soundsOnly(Sounds::keep, u"notSoundsPage"_s);
    case K::userTransport: {
        AudioDecision d = soundsOnly(Sounds::keep, u"untouched"_s);
        // The player's action stays keep; the reason just records what the user did. The mark is
        // set only when a play would change the stored wish.
        d.lofiReason = event.play ? u"user play"_s : u"user pause"_s;
        d.markLoFiWanted = event.play && !f.lofiWanted;
        return d;
    }
    case K::userToggledSounds: {
        Outcome outcome = MurmelTilesSwitch::decide(f.tiles, f.recentTiles);
        AudioDecision d;
        switch (outcome.kind) {
        case Outcome::Kind::turnOff:
            // The count is read before outcome is moved from, as the move may empty its sounds.
            d = soundsOnly(Sounds::stop, u"off(remembered %1)"_s.arg(outcome.sounds.size()));
            d.tiles = std::move(outcome);
            break;
        case Outcome::Kind::turnOn:
            d = soundsOnly(Sounds::play, u"on(restored %1)"_s.arg(outcome.sounds.size()));
            d.tiles = std::move(outcome);
            break;
        case Outcome::Kind::openPanel:
            // The outcome is not stored in tiles here, which keeps that field free of openPanel.
            d = soundsOnly(Sounds::keep, u"openPanel"_s);
            d.panel = AudioDecision::Panel::open(BottomPanel::murmel);
            break;
        }
        return d;
    }
    case K::tilesEdited:
        return soundsOnly(Sounds::play, u"tilesEdited"_s);
    case K::timerFadeOut:
        return f.followsTimer ? soundsOnly(Sounds::fadeOut, u"finish"_s)
                              : soundsOnly(Sounds::keep, u"manual"_s);
    }
    return soundsOnly(Sounds::keep, u"untouched"_s);
}

// Without ports nothing is applied, not even the tiles and ambient sound, which do not go through
// them.
void AudioConductor::apply(const AudioDecision &d)
{
    if (!m_ports)
        return;
    if (d.tiles) {
        // Only switching off stores a set; switching on leaves the remembered one as it was.
        if (d.tiles->kind == Outcome::Kind::turnOff)
            m_ports->rememberSounds(d.tiles->sounds);
        if (d.tiles->kind != Outcome::Kind::openPanel)
            tilesPanel().applyTiles(d.tiles->tiles);
    }

    switch (d.sounds) {
    case Sounds::play:
        player().play();
        break;
    case Sounds::stop:
        player().stop();
        break;
    case Sounds::fadeOut:
        player().fadeOut(timerFadeOutSeconds);
        break;
    case Sounds::keep:
        break;
    }

    switch (d.lofi) {
    case LoFi::pause:
        m_ports->pauseLoFi();
        break;
    case LoFi::resume:
        m_ports->resumeLoFi();
        break;
    case LoFi::keep:
        break;
    }

    switch (d.panel.kind) {
    case AudioDecision::Panel::Kind::open:
        m_ports->openPanel(d.panel.page);
        break;
    case AudioDecision::Panel::Kind::close:
        m_ports->closePanel();
        break;
    case AudioDecision::Panel::Kind::keep:
        break;
    }
}

std::optional<AudioDecision> AudioConductor::handle(const AudioEvent &event)
{
    if (!m_ports)
        return std::nullopt;
    // This must precede decide(), which overwrites previousAppState; the same test afterwards
    // would find no change. The facts are gathered after the ports have been told.
    if (event.kind == AudioEvent::Kind::appState
        && (!m_core.previousAppState || *m_core.previousAppState != event.state))
        m_ports->noteTimerState(event.state);
    const AudioFacts facts = m_ports->makeAudioFacts(event);
    AudioDecision decision = decide(event, facts);
    apply(decision);
    return decision;
}

} // namespace Tavelune
