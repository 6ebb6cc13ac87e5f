#pragma once

#include "Vodoziriru/Flow/ObservableObject.h"
#include "Vodoziriru/Flow/Published.h"

#include <memory>

namespace Tavelune {

// The ambient-sound player as the timer drives it: start the tiles that are on, stop,
// or fade out. isPlaying is true while any tile sound plays. Main thread.
class MurmelPlayer : public Vodoziriru::ObservableObject
{
public:
    ~MurmelPlayer() override = default;

    // Starts the tiles that are on in the sound panel, fading them in.
    virtual void play() = 0;
    // Fades every sound out over the player's short fade and stops it.
    virtual void stop() = 0;
    // Fades every sound out over `over` seconds, then stops it.
    virtual void fadeOut(double over) = 0;

    // The deferred start-up step, run once a second after launch: reads the
    // sound panel's tiles and hands the player's set-up to its own queue.
    virtual void startDeferred() { }

    Vodoziriru::Published<bool> isPlaying { this, false };

    // The one player of the application, made on first use; the ambient-sound
    // subsystem installs its own with setShared().
    static MurmelPlayer &shared();
    static void setShared(std::shared_ptr<MurmelPlayer> player);
};

} // namespace Tavelune
