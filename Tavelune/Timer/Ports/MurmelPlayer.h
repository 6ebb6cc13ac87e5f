#pragma once

#include "Tavelune/Timer/Murmel.h"
#include "Tavelune/Timer/Ports/MurmelTrack.h"

#include "Vodoziriru/Flow/ObservableObject.h"
#include "Vodoziriru/Flow/Published.h"

#include <memory>
#include <vector>

namespace Tavelune {

// The ambient-sound player as the timer drives it: start the tiles that are on, stop,
// or fade out. isPlaying is true while any tile sound plays. A player that loads no
// tracks keeps the defaults below. Main thread unless said otherwise.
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

    // Loads the tracks of the tiles that are on, in the background, without
    // starting them.
    virtual void preloadTiles() { }
    // Gives every loaded, playing track its tile volume, or 0 while the global
    // mute is on; returns how many it set.
    virtual int applyMute() { return 0; }
    // The sounds heard now: the tiles on with a volume above 0, while the mix
    // plays and is not muted.
    virtual std::vector<Murmel> audibleSounds() const { return {}; }
    // The loaded track of a sound, or none. Any thread but the player's own queue.
    virtual std::shared_ptr<MurmelTrack> existingTrack(Murmel murmel)
    {
        Q_UNUSED(murmel)
        return nullptr;
    }
    // The loaded track, loading it first; none when the sound cannot be loaded.
    // Any thread but the player's own queue.
    virtual std::shared_ptr<MurmelTrack> track(Murmel murmel)
    {
        Q_UNUSED(murmel)
        return nullptr;
    }
    // The deferred start-up step, run once a second after launch: loads the
    // tiles that are on.
    virtual void startDeferred() { preloadTiles(); }

    Vodoziriru::Published<bool> isPlaying { this, false };

    // The one player of the application, made on first use; the ambient-sound
    // subsystem installs its own with setShared().
    static MurmelPlayer &shared();
    static void setShared(std::shared_ptr<MurmelPlayer> player);
};

} // namespace Tavelune
