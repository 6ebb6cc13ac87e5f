/*
 * Plays sounds with QMediaPlayer objects that are made and driven on one serial audio queue shared
 * by all managers. playSound() goes to that queue, drops the players that have stopped and lists a
 * new one with a Pending that holds the caller's future. Status and error signals then run
 * settle(), which completes the future with the player or an error. The overload that takes a name
 * builds on this and adds a wait for the file's duration. Stopping, pruning and destruction also
 * complete a future that is still open.
 */
#include "Vodoziriru/Audio/AudioPlayerManager.h"

#include "Vodoziriru/Files/Console.h"
#include "Vodoziriru/Files/FSApp.h"
#include "Vodoziriru/Flow/Pool.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>

#include <algorithm>

namespace Vodoziriru {

namespace {

using namespace Qt::StringLiterals;
using Player = AudioPlayerManager::Player;

// Runs the work on the audio queue and waits for it; at once when already there.
void onAudioQueue(const std::function<void()> &work)
{
    const Flow::QueuePtr &queue = AudioPlayerManager::audioQueue();
    // The queue is serial, so a sync from its own thread would wait for itself and never return.
    if (queue->isCurrent())
        work();
    else
        (void)queue->sync(work);
}

// A player's future until its sound has started or failed. Only the audio
// queue touches it; it lets go of the future once it is complete.
struct Pending
{
    Flow::Future<Player>::Ptr future;

    void finish(Result<Player> result)
    {
        // Emptying the member first makes the first result win: later calls find null and do
        // nothing, even one made from a handler that complete() runs.
        if (auto f = std::exchange(future, nullptr))
            f->complete(std::move(result));
    }
};

// The player object goes on the audio queue's thread, where it lives.
Player makePlayer()
{
    auto *player = new QMediaPlayer;
    player->setAudioOutput(new QAudioOutput(player));
    // The last reference may go inside one of the player's own signals or on another thread;
    // deleteLater() leaves the deletion to the player's event loop. The audio output is its child
    // and goes with it.
    return Player(player, [](QMediaPlayer *p) { p->deleteLater(); });
}

// A player keeps its playing state after its media failed to load.
bool playing(const Player &player)
{
    return player->playbackState() == QMediaPlayer::PlayingState && player->error() == QMediaPlayer::NoError
        && player->mediaStatus() != QMediaPlayer::InvalidMedia;
}

// Called on every status change: the sound has started once its media loaded,
// and failed on an error or a file that is no sound.
void settle(const Player &player, Pending &pending, const QUrl &url)
{
    const QString file = url.isLocalFile() ? url.toLocalFile() : url.toString();
    // Tested before the status, so that an error wins over media that counts as loaded.
    if (player->error() != QMediaPlayer::NoError) {
        pending.finish(wtf(u"can't play "_s + file + u": "_s + player->errorString()));
        return;
    }
    switch (player->mediaStatus()) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::BufferedMedia:
    case QMediaPlayer::EndOfMedia:
        pending.finish(player);
        break;
    case QMediaPlayer::InvalidMedia:
        pending.finish(wtf(u"can't play "_s + file + u": not a playable sound"_s));
        break;
    // Nothing is decided yet, so the future stays open for a later signal.
    case QMediaPlayer::NoMedia:
    case QMediaPlayer::LoadingMedia:
    case QMediaPlayer::StalledMedia:
        break;
    }
}

} // namespace

struct AudioPlayerManager::State
{
    struct Entry
    {
        Player player;
        std::shared_ptr<Pending> pending;
    };

    ~State()
    {
        // A sound still loading when its manager goes gets an error here instead of a future that
        // never completes.
        for (Entry &entry : players)
            entry.pending->finish(wtf(u"the sound was released before it played"_s));
    }

    // Keeps only the players that are playing.
    void dropStoppedPlayers()
    {
        std::erase_if(players, [](Entry &entry) {
            if (playing(entry.player))
                return false;
            entry.pending->finish(wtf(u"the sound stopped before it played"_s));
            return true;
        });
    }

    std::vector<Entry> players;
};

AudioPlayerManager::AudioPlayerManager()
    : AudioPlayerManager([](std::chrono::nanoseconds delay, std::function<void()> work) {
        Platform::DispatchQueue::global(Platform::QoS::normal)->asyncAfter(delay, std::move(work));
    })
{ }

AudioPlayerManager::AudioPlayerManager(Sleep sleep)
    : m_pool(Flow::Pool::create(audioQueue()))
    , m_state(std::make_shared<State>())
    , m_sleep(std::move(sleep))
{ }

AudioPlayerManager::~AudioPlayerManager()
{
    // The players go on their own queue, after the work already sent there.
    audioQueue()->async([state = std::move(m_state)] {});
}

const Flow::QueuePtr &AudioPlayerManager::audioQueue()
{
    // Allocated and never freed, so the queue is still there for a manager destroyed during static
    // destruction.
    static const auto *queue = new Flow::QueuePtr(
        Platform::DispatchQueue::makeSerialWithEventLoop(u"com.app.audio"_s, Platform::QoS::userInitiated));
    return *queue;
}

bool AudioPlayerManager::isPlaying() const
{
    bool any = false;
    onAudioQueue([&] {
        any = std::ranges::any_of(m_state->players, [](const State::Entry &e) { return playing(e.player); });
    });
    return any;
}

Flow::Future<Player>::Ptr AudioPlayerManager::playSound(
    const QUrl &url, float volume, double speed, bool repeatForever)
{
    auto future = Flow::Future<Player>::promise();
    auto pending = std::make_shared<Pending>(Pending { future });
    onAudioQueue([&] {
        m_state->dropStoppedPlayers();
        if (QMediaDevices::defaultAudioOutput().isNull()) {
            pending->finish(wtf(u"no audio output device"_s));
            return;
        }
        Player player = makePlayer();
        // The player owns the connections that hold this lambda, so a strong pointer in it would
        // keep the player alive forever.
        const auto check = [weak = std::weak_ptr<QMediaPlayer>(player), pending, url] {
            if (const Player p = weak.lock())
                settle(p, *pending, url);
        };
        QObject::connect(player.get(), &QMediaPlayer::mediaStatusChanged, player.get(), check);
        QObject::connect(player.get(), &QMediaPlayer::errorOccurred, player.get(), check);
        m_state->players.push_back({ player, pending });
        player->audioOutput()->setVolume(volume);
        player->setPlaybackRate(speed);
        player->setSource(url);
        player->play();
        player->setLoops(repeatForever ? QMediaPlayer::Infinite : QMediaPlayer::Once);
        check();
    });
    return future->onFailure(nullptr, [](const Error &error) { printLine(error.localizedDescription()); });
}

Flow::Future<bool>::Ptr AudioPlayerManager::playSound(
    const QString &fileName, const QString &ext, float volume, double speed, bool repeatForever)
{
    const std::optional<QUrl> url = FSApp::resourceURL(fileName, ext);
    if (!url)
        return Flow::Future<bool>::succeeded(false);
    const auto player = playSound(*url, volume, speed, repeatForever);
    // A looping sound has no end to wait for; true here means that the resource was found, not
    // that it plays.
    if (repeatForever)
        return Flow::Future<bool>::succeeded(true);
    // A sound that cannot play ends the wait with its error.
    return Flow::Future<bool>::create(
        nullptr, [player, sleep = m_sleep](const Flow::Future<bool>::Ptr &done) {
            player->onComplete(nullptr, [weak = std::weak_ptr(done), sleep](const Result<Player> &started) {
                // Once nobody holds the returned future any longer, no sleep is started for it.
                const auto d = weak.lock();
                if (!d)
                    return;
                if (!started) {
                    d->complete(std::unexpected(started.error()));
                    return;
                }
                qint64 ms = 0;
                // This handler may run off the audio queue, where the player must not be touched.
                onAudioQueue([&] { ms = (*started)->duration(); });
                // The speed is left out of the wait: a 2 s file played at speed 2 still waits 2000
                // ms. The strong pointer keeps the future alive until then.
                sleep(std::chrono::milliseconds(ms), [d] { d->complete(true); });
            });
        });
}

void AudioPlayerManager::stopPlayingAll()
{
    audioQueue()->async([weak = std::weak_ptr<State>(m_state)] {
        const auto state = weak.lock();
        if (!state)
            return;
        for (State::Entry &entry : state->players) {
            // Completed before stop(), so a status change that stop() causes can't report the
            // sound as started.
            entry.pending->finish(wtf(u"the sound stopped before it played"_s));
            entry.player->stop();
        }
        state->players.clear();
    });
}

} // namespace Vodoziriru
