#pragma once

namespace Tavelune {

// One ambient sound as the tile player drives it, looped without end: a file
// played from memory or a synthesized voice. Volume 0 to 1. Main thread, except
// prepareToPlay(), which the player's own queue may call.
class MurmelTrack
{
public:
    virtual ~MurmelTrack() = default;

    virtual float volume() const = 0;
    virtual void setVolume(float volume) = 0;
    virtual bool isPlaying() const = 0;
    virtual void prepareToPlay() = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
    // Glides the volume to `volume` over `fadeDuration` seconds.
    virtual void setVolume(float volume, double fadeDuration) = 0;
};

} // namespace Tavelune
