#pragma once

#include "Tavelune/MainWindow/BottomPanel.h"
#include "Tavelune/Timer/AppState.h"
#include "Tavelune/Timer/AudioEvent.h"
#include "Tavelune/Timer/AudioFacts.h"
#include "Tavelune/Timer/Murmel.h"

#include <vector>

namespace Tavelune {

// What the audio rules need of their owner (the main view model): the facts to
// decide on, and the operations that reach the bottom panel, the streaming player,
// the audio-route guard and the settings. Main thread.
class AudioConductorPorts
{
public:
    virtual ~AudioConductorPorts() = default;

    virtual void openPanel(BottomPanel page) = 0;
    virtual void closePanel() = 0;
    // A timer-driven change of state, for the audio-route guard.
    virtual void noteTimerState(AppState state) = 0;
    virtual void pauseLoFi() = 0;
    virtual void resumeLoFi() = 0;
    // Stores the sounds switched off by the sounds command, to switch them on again.
    virtual void rememberSounds(const std::vector<Murmel> &sounds) = 0;
    virtual void markLoFiWanted() = 0;
    virtual AudioFacts makeAudioFacts(const AudioEvent &event) = 0;
};

} // namespace Tavelune
