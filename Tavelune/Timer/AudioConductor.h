#pragma once

#include "Tavelune/Timer/AudioConductorCore.h"
#include "Tavelune/Timer/AudioConductorPorts.h"
#include "Tavelune/Timer/AudioDecision.h"
#include "Tavelune/Timer/AudioEvent.h"
#include "Tavelune/Timer/AudioFacts.h"

namespace Tavelune {

class MurmelPlayer;
class MurmelSliderPanelViewModel;

// The audio rules: what ambient sound, the streaming player and the bottom panel do
// when the timer or the user acts. decide() is a pure rule over an event and a
// snapshot of facts (its only memory is core()); apply() carries a decision out.
// Main thread.
class AudioConductor final
{
public:
    // The player and the panel default to the application's shared ones, taken at use.
    explicit AudioConductor(MurmelPlayer *player = nullptr, MurmelSliderPanelViewModel *tilesPanel = nullptr);

    // The owner that gives the facts and acts for the rules; it outlives the
    // conductor (its owner) or clears itself. Without ports, events are ignored.
    void setPorts(AudioConductorPorts *ports) { m_ports = ports; }
    AudioConductorPorts *ports() const { return m_ports; }

    const AudioConductorCore &core() const { return m_core; }

    // The decision for an event; only appState events update core().
    AudioDecision decide(const AudioEvent &event, const AudioFacts &facts);
    // In order: tiles, ambient sound, streaming player, panel. markLoFiWanted is left
    // to the caller that asked for it.
    void apply(const AudioDecision &decision);

    // One event from start to end: for a changed application state first tells the
    // ports, then facts, decide, apply. Returns the decision; nothing happens and
    // nothing is returned without ports.
    std::optional<AudioDecision> handle(const AudioEvent &event);

private:
    AudioDecision decideAppState(AppState state, const AudioFacts &facts);
    MurmelPlayer &player() const;
    MurmelSliderPanelViewModel &tilesPanel() const;

    MurmelPlayer *m_player;
    MurmelSliderPanelViewModel *m_tilesPanel;
    AudioConductorPorts *m_ports = nullptr;
    AudioConductorCore m_core;
};

} // namespace Tavelune
