#pragma once

#include "Tavelune/Timer/MurmelCnfg.h"
#include "Tavelune/Timer/Ports/MurmelPlayer.h"

#include "Platform/DispatchQueue.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace Tavelune {

// The tile player: every tile that is on plays its track at its own volume, all
// at once. Tracks are made on first demand on the player's queue and kept; a
// call visits that queue at most once, and not at all while no track was ever
// asked for (no tile has been on). A
// stop fades the playing tracks out and stops each once its fade is over,
// unless play() took it back meanwhile; while a track waits for that stop, the
// mute leaves it alone. Main thread, except where the port says otherwise.
class AmbientMurmelPlayer final : public MurmelPlayer
{
public:
    // What the player reads and uses; standard() is the program's.
    struct Environment
    {
        std::function<std::vector<MurmelCnfg>()> tiles; // the sound panel's whole tile list
        std::function<bool()> isMuted;
        std::function<std::shared_ptr<MurmelTrack>(Murmel)> makeTrack; // none: cannot be loaded
        // Runs `work` on the main thread after `seconds`.
        std::function<void(double seconds, std::function<void()> work)> after;
        // The serial queue the tracks are made and kept on.
        std::shared_ptr<Platform::DispatchQueue> queue;

        static Environment standard();
    };

    static constexpr double fadeOutDuration = 0.2;

    explicit AmbientMurmelPlayer(Environment environment = Environment::standard());

    void play() override;
    void stop() override { fadeOut(fadeOutDuration); }
    void fadeOut(double over) override;
    void preloadTiles() override;
    int applyMute() override;
    std::vector<Murmel> audibleSounds() const override;
    std::shared_ptr<MurmelTrack> existingTrack(Murmel murmel) override;
    std::shared_ptr<MurmelTrack> track(Murmel murmel) override;

    // A loop file from LoopTrack::folder() on the program's mixer, or a voice of
    // the program's synthesizer.
    static std::shared_ptr<MurmelTrack> makeTrack(Murmel murmel);

private:
    // The tracks, touched only on the player's queue.
    struct Tracks
    {
        std::function<std::shared_ptr<MurmelTrack>(Murmel)> make;
        std::map<Murmel, std::shared_ptr<MurmelTrack>> loaded;

        std::shared_ptr<MurmelTrack> getOrMake(Murmel murmel);
    };

    std::vector<MurmelCnfg> activeTiles() const;
    // The tracks of `sounds` in one visit of the queue: made first for those
    // in `make`, else only those already made.
    std::map<Murmel, std::shared_ptr<MurmelTrack>> tracksOf(
        const std::vector<Murmel> &sounds, const std::set<Murmel> &make);
    std::map<Murmel, std::shared_ptr<MurmelTrack>> loadedTracks();
    void markAsked(Murmel murmel) { m_asked.fetch_or(askedBit(murmel)); }
    bool wasAsked(Murmel murmel) const { return m_asked.load() & askedBit(murmel); }
    static quint32 askedBit(Murmel murmel) { return quint32(1) << int(murmel); }
    void fadeOutAndStop(Murmel murmel, const std::shared_ptr<MurmelTrack> &track, double over);

    Environment m_environment;
    std::shared_ptr<Platform::DispatchQueue> m_internalQueue;
    std::shared_ptr<Tracks> m_tracks;
    // The sounds whose track was asked for, by bit of their code: what the
    // queue may hold. Read from any thread.
    std::atomic<quint32> m_asked { 0 };
    // The sounds waiting for the stop at the end of their fade, by ticket.
    std::map<Murmel, quint64> m_pendingStops;
    quint64 m_lastTicket = 0;
};

} // namespace Tavelune
