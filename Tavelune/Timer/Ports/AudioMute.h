#pragma once

#include "Vodoziriru/Flow/ObservableObject.h"
#include "Vodoziriru/Flow/Published.h"

#include <QString>

#include <functional>

namespace Tavelune {

// The global mute of ambient sound and streamed music. The streaming player is
// reached through lofiApplier, which the main view model installs; it answers with
// a text for developer logs. Main thread.
class AudioMute final : public Vodoziriru::ObservableObject
{
public:
    static AudioMute &shared();

    Vodoziriru::Published<bool> isMuted { this, false };
    // Flips the mute and applies it to the tile player and, once installed, to
    // the streaming player.
    void toggle();
    std::function<QString(bool muted)> lofiApplier;
};

} // namespace Tavelune
