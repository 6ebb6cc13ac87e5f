/*
 * Plays, fades and mutes the sounds as the tiles ask. Tracks are made when first needed and kept
 * in a shared map that is read and changed only on the serial queue; callers wait for that queue,
 * so these methods must not be called from it. A mask of sounds asked for so far lets lookups skip
 * the wait when there can be nothing to find. A fade ends in a delayed stop, which carries a
 * ticket so that a newer fade or a new start can cancel it.
 */
#include "Tavelune/Sound/AmbientMurmelPlayer.h"

#include "Tavelune/Sound/AmbientMixer.h"
#include "Tavelune/Sound/LoopTrack.h"
#include "Tavelune/Sound/Murmel+Catalog.h"
#include "Tavelune/Sound/MurmelSliderPanelViewModel.h"
#include "Tavelune/Sound/MurmelSynth.h"
#include "Tavelune/Timer/Ports/AudioMute.h"

#include <QDir>
#include <QPointer>

#include <algorithm>
#include <iterator>

namespace Tavelune {

using namespace std::chrono_literals;

// The mask has one bit for each code from 0 to 31; a code outside that range would have no bit of
// its own.
static_assert(std::ranges::all_of(allMurmels, [](Murmel m) { return int(m) >= 0 && int(m) < 32; }),
    "a sound's code is its bit in AmbientMurmelPlayer::m_asked");

AmbientMurmelPlayer::Environment AmbientMurmelPlayer::Environment::standard()
{
    Environment environment;
    environment.tiles = [] { return MurmelSliderPanelViewModel::shared().items(); };
    environment.isMuted = [] { return AudioMute::shared().isMuted(); };
    environment.makeTrack = &AmbientMurmelPlayer::makeTrack;
    environment.after = [](double seconds, std::function<void()> work) {
        // The delay comes in fractional seconds and the queue takes whole nanoseconds, so 1.1
        // becomes about 1,100,000,000.
        Platform::DispatchQueue::main()->asyncAfter(
            std::chrono::duration_cast<std::chrono::nanoseconds>(seconds * 1s), std::move(work));
    };
    environment.queue = Platform::DispatchQueue::makeSerial(
        QStringLiteral("com.tavelune.murmel.players"), Platform::QoS::userInitiated);
    return environment;
}

std::shared_ptr<MurmelTrack> AmbientMurmelPlayer::makeTrack(Murmel murmel)
{
    // A sound with a resource name loops from its wav file; one without is a voice of the
    // synthesizer.
    if (const std::optional<QString> name = resourceName(murmel))
        return LoopTrack::open(QDir(LoopTrack::folder()).filePath(*name + QStringLiteral(".wav")),
            AmbientMixer::shared());
    return MurmelSynth::shared().voice(murmel);
}

// The tracks sit in a shared object of their own, so work still queued can outlive the player
// without touching it.
AmbientMurmelPlayer::AmbientMurmelPlayer(Environment environment)
    : m_environment(std::move(environment))
    , m_internalQueue(m_environment.queue)
    , m_tracks(std::make_shared<Tracks>(Tracks { m_environment.makeTrack, {} }))
{ }

// Must run on the internal queue. A failed make is returned as null but not stored, so the next
// request tries again.
std::shared_ptr<MurmelTrack> AmbientMurmelPlayer::Tracks::getOrMake(Murmel murmel)
{
    if (const auto found = loaded.find(murmel); found != loaded.end())
        return found->second;
    std::shared_ptr<MurmelTrack> made = make(murmel);
    if (made)
        loaded.emplace(murmel, made);
    return made;
}

std::vector<MurmelCnfg> AmbientMurmelPlayer::activeTiles() const
{
    std::vector<MurmelCnfg> active = m_environment.tiles();
    std::erase_if(active, [](const MurmelCnfg &tile) { return tile.disabled; });
    return active;
}

// Finds a track without making one. A sound never asked for gives null at once, without waiting
// behind a slow load.
std::shared_ptr<MurmelTrack> AmbientMurmelPlayer::existingTrack(Murmel murmel)
{
    if (!wasAsked(murmel))
        return nullptr;
    std::shared_ptr<MurmelTrack> found;
    const auto tracks = m_tracks;
    (void)m_internalQueue->sync([&] {
        if (const auto at = tracks->loaded.find(murmel); at != tracks->loaded.end())
            found = at->second;
    });
    return found;
}

std::shared_ptr<MurmelTrack> AmbientMurmelPlayer::track(Murmel murmel)
{
    markAsked(murmel);
    std::shared_ptr<MurmelTrack> found;
    const auto tracks = m_tracks;
    (void)m_internalQueue->sync([&] { found = tracks->getOrMake(murmel); });
    return found;
}

// Gathers the tracks in one visit to the queue. Sounds in `make` are created if need be, the
// others only looked up: for sounds A, B and C with only A in `make` and only B loaded, the result
// holds A and B. A sound in `make` counts only if it is also in `sounds`, and one whose track
// can't be made is left out.
std::map<Murmel, std::shared_ptr<MurmelTrack>> AmbientMurmelPlayer::tracksOf(
    const std::vector<Murmel> &sounds, const std::set<Murmel> &make)
{
    std::map<Murmel, std::shared_ptr<MurmelTrack>> found;
    for (const Murmel murmel : make)
        markAsked(murmel);
    std::vector<Murmel> visited;
    std::ranges::copy_if(sounds, std::back_inserter(visited), [this](Murmel m) { return wasAsked(m); });
    if (visited.empty())
        return found;
    const auto tracks = m_tracks;
    (void)m_internalQueue->sync([&] {
        for (const Murmel murmel : visited) {
            if (make.contains(murmel)) {
                if (std::shared_ptr<MurmelTrack> made = tracks->getOrMake(murmel))
                    found.emplace(murmel, std::move(made));
            } else if (const auto at = tracks->loaded.find(murmel); at != tracks->loaded.end()) {
                found.emplace(murmel, at->second);
            }
        }
    });
    return found;
}

std::map<Murmel, std::shared_ptr<MurmelTrack>> AmbientMurmelPlayer::loadedTracks()
{
    std::map<Murmel, std::shared_ptr<MurmelTrack>> loaded;
    if (m_asked.load() == 0)
        return loaded;
    const auto tracks = m_tracks;
    (void)m_internalQueue->sync([&] { loaded = tracks->loaded; });
    return loaded;
}

// The sounds are marked before the work is queued. A lookup made right after this then waits
// behind the load on the serial queue and finds the track, instead of returning null early.
void AmbientMurmelPlayer::preloadTiles()
{
    std::vector<Murmel> sounds;
    for (const MurmelCnfg &tile : activeTiles()) {
        sounds.push_back(tile.murmel);
        markAsked(tile.murmel);
    }
    if (sounds.empty())
        return;
    // The weak pointer lets a preload that has not begun do nothing once the player has let its
    // tracks go.
    m_internalQueue->async([weak = std::weak_ptr<Tracks>(m_tracks), sounds] {
        const std::shared_ptr<Tracks> tracks = weak.lock();
        if (!tracks)
            return;
        for (const Murmel murmel : sounds) {
            if (const std::shared_ptr<MurmelTrack> loaded = tracks->getOrMake(murmel))
                loaded->prepareToPlay();
        }
    });
}

// Goes through the disabled tiles too, so that a sound switched off while playing is stopped; for
// those a track is only looked up, never made.
void AmbientMurmelPlayer::play()
{
    const std::vector<MurmelCnfg> tiles = m_environment.tiles();
    std::set<Murmel> on;
    std::vector<Murmel> sounds;
    for (const MurmelCnfg &tile : tiles) {
        if (!tile.disabled)
            on.insert(tile.murmel);
        sounds.push_back(tile.murmel);
    }
    const std::map<Murmel, std::shared_ptr<MurmelTrack>> tracks = tracksOf(sounds, on);
    const bool muted = m_environment.isMuted();
    for (const MurmelCnfg &tile : tiles) {
        const auto found = tracks.find(tile.murmel);
        if (found == tracks.end())
            continue;
        const std::shared_ptr<MurmelTrack> &sound = found->second;
        // Cancels the stop left by an earlier fade, which would otherwise find its ticket still
        // valid after the sound has started again.
        m_pendingStops.erase(tile.murmel);
        if (!on.contains(tile.murmel)) {
            sound->stop();
            continue;
        }
        // The volume is set before the start, so the sound does not begin at an old level.
        sound->setVolume(muted ? 0.0f : tile.volume);
        if (!sound->isPlaying())
            sound->play();
    }
    // Follows the enabled tiles, not the tracks, so it becomes true even if a track could not be
    // made. It is assigned only when the value changes.
    if (isPlaying() != !on.empty())
        isPlaying = !on.empty();
}

// Fades whatever is playing, whether or not its tile is still enabled. The playing state turns
// false at once, while the sounds are still dying away.
void AmbientMurmelPlayer::fadeOut(double over)
{
    const std::map<Murmel, std::shared_ptr<MurmelTrack>> loaded = loadedTracks();
    for (const Murmel murmel : allMurmels) {
        const auto found = loaded.find(murmel);
        if (found != loaded.end() && found->second->isPlaying())
            fadeOutAndStop(murmel, found->second, over);
    }
    if (isPlaying())
        isPlaying = false;
}

void AmbientMurmelPlayer::fadeOutAndStop(Murmel murmel, const std::shared_ptr<MurmelTrack> &track, double over)
{
    track->setVolume(0.0f, over);
    // If a fade with ticket 4 is followed by one with ticket 5, the first callback finds 5 stored
    // and leaves the stop to the second.
    const quint64 ticket = ++m_lastTicket;
    m_pendingStops[murmel] = ticket;
    const QPointer<AmbientMurmelPlayer> weak(this);
    // The stop comes 0.1 seconds after the fade's end, so a fade of 2 seconds stops at 2.1.
    m_environment.after(over + 0.1, [weak, murmel, track, ticket] {
        if (!weak)
            return;
        const auto pending = weak->m_pendingStops.find(murmel);
        if (pending == weak->m_pendingStops.end() || pending->second != ticket)
            return;
        weak->m_pendingStops.erase(pending);
        // A volume other than zero means the level was raised again by some other way, so the
        // track plays on.
        if (track->volume() == 0.0f)
            track->stop();
    });
}

// Returns how many sounds had their volume set. Only loaded sounds that are playing and have a
// tile count; those fading out are skipped, since unmuting would otherwise bring them back up.
int AmbientMurmelPlayer::applyMute()
{
    const std::map<Murmel, std::shared_ptr<MurmelTrack>> loaded = loadedTracks();
    if (loaded.empty())
        return 0;
    std::map<Murmel, float> volumes;
    for (const MurmelCnfg &tile : m_environment.tiles())
        volumes[tile.murmel] = tile.volume;
    const bool muted = m_environment.isMuted();
    int count = 0;
    for (const auto &[murmel, sound] : loaded) {
        const auto volume = volumes.find(murmel);
        if (volume == volumes.end() || m_pendingStops.contains(murmel) || !sound->isPlaying())
            continue;
        sound->setVolume(muted ? 0.0f : volume->second);
        ++count;
    }
    return count;
}

// Judged by the settings, without asking the tracks: with tiles at 0.5, at 0 and a disabled one at
// 0.8, only the first is listed.
std::vector<Murmel> AmbientMurmelPlayer::audibleSounds() const
{
    std::vector<Murmel> audible;
    if (!isPlaying() || m_environment.isMuted())
        return audible;
    for (const MurmelCnfg &tile : activeTiles()) {
        if (tile.volume > 0)
            audible.push_back(tile.murmel);
    }
    return audible;
}

} // namespace Tavelune
