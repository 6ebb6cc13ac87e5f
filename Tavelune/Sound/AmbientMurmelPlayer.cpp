#include "Tavelune/Sound/AmbientMurmelPlayer.h"

#include "Tavelune/Sound/AmbientMixer.h"
#include "Tavelune/Sound/LoopTrack.h"
#include "Tavelune/Sound/Murmel+Catalog.h"
#include "Tavelune/Sound/MurmelSliderPanelViewModel.h"
#include "Tavelune/Sound/MurmelSynth.h"
#include "Tavelune/Timer/Ports/AudioMute.h"

#include <QDir>
#include <QPointer>

#include <set>

namespace Tavelune {

using namespace std::chrono_literals;

AmbientMurmelPlayer::Environment AmbientMurmelPlayer::Environment::standard()
{
    Environment environment;
    environment.tiles = [] { return MurmelSliderPanelViewModel::shared().items(); };
    environment.isMuted = [] { return AudioMute::shared().isMuted(); };
    environment.makeTrack = &AmbientMurmelPlayer::makeTrack;
    environment.after = [](double seconds, std::function<void()> work) {
        Platform::DispatchQueue::main()->asyncAfter(
            std::chrono::duration_cast<std::chrono::nanoseconds>(seconds * 1s), std::move(work));
    };
    return environment;
}

std::shared_ptr<MurmelTrack> AmbientMurmelPlayer::makeTrack(Murmel murmel)
{
    if (const std::optional<QString> name = resourceName(murmel))
        return LoopTrack::open(QDir(LoopTrack::folder()).filePath(*name + QStringLiteral(".wav")),
            AmbientMixer::shared());
    return MurmelSynth::shared().voice(murmel);
}

AmbientMurmelPlayer::AmbientMurmelPlayer(Environment environment)
    : m_environment(std::move(environment))
    , m_internalQueue(Platform::DispatchQueue::makeSerial(
          QStringLiteral("com.tavelune.murmel.players"), Platform::QoS::userInitiated))
    , m_tracks(std::make_shared<Tracks>(Tracks { m_environment.makeTrack, {} }))
{ }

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

std::shared_ptr<MurmelTrack> AmbientMurmelPlayer::existingTrack(Murmel murmel)
{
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
    std::shared_ptr<MurmelTrack> found;
    const auto tracks = m_tracks;
    (void)m_internalQueue->sync([&] { found = tracks->getOrMake(murmel); });
    return found;
}

std::map<Murmel, std::shared_ptr<MurmelTrack>> AmbientMurmelPlayer::loadedTracks()
{
    std::map<Murmel, std::shared_ptr<MurmelTrack>> loaded;
    const auto tracks = m_tracks;
    (void)m_internalQueue->sync([&] { loaded = tracks->loaded; });
    return loaded;
}

void AmbientMurmelPlayer::preloadTiles()
{
    std::vector<Murmel> sounds;
    for (const MurmelCnfg &tile : activeTiles())
        sounds.push_back(tile.murmel);
    if (sounds.empty())
        return;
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

void AmbientMurmelPlayer::play()
{
    std::set<Murmel> on;
    for (const MurmelCnfg &tile : activeTiles())
        on.insert(tile.murmel);
    const bool muted = m_environment.isMuted();
    for (const MurmelCnfg &tile : m_environment.tiles()) {
        if (!on.contains(tile.murmel)) {
            if (const std::shared_ptr<MurmelTrack> loaded = existingTrack(tile.murmel)) {
                m_pendingStops.erase(tile.murmel);
                loaded->stop();
            }
            continue;
        }
        const std::shared_ptr<MurmelTrack> sound = track(tile.murmel);
        if (!sound)
            continue;
        m_pendingStops.erase(tile.murmel);
        sound->setVolume(muted ? 0.0f : tile.volume);
        if (!sound->isPlaying())
            sound->play();
    }
    if (isPlaying() != !on.empty())
        isPlaying = !on.empty();
}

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
    const quint64 ticket = ++m_lastTicket;
    m_pendingStops[murmel] = ticket;
    const QPointer<AmbientMurmelPlayer> weak(this);
    m_environment.after(over + 0.1, [weak, murmel, track, ticket] {
        if (!weak)
            return;
        const auto pending = weak->m_pendingStops.find(murmel);
        if (pending == weak->m_pendingStops.end() || pending->second != ticket)
            return;
        weak->m_pendingStops.erase(pending);
        if (track->volume() == 0.0f)
            track->stop();
    });
}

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
