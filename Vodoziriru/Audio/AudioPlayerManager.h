#pragma once

#include "Vodoziriru/Flow/Future.h"
#include "Vodoziriru/Flow/Queue.h"

#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QMediaPlayer;

namespace Vodoziriru {

namespace Flow {
class Pool;
}

// Plays short sound files, several at a time, each with its own volume, speed
// and looping. The players live on the process-wide audio queue, a serial
// queue with an event loop of its own, and are used there only: callers that
// keep a player from playSound() touch it through that queue too. A stopped
// player leaves the list when the next sound starts. Without an audio output
// device every sound fails with "no audio output device".
class AudioPlayerManager
{
public:
    using Player = std::shared_ptr<QMediaPlayer>;
    // Runs the work once the delay has passed; the default schedules it on the
    // global default queue.
    using Sleep = std::function<void(std::chrono::nanoseconds delay, std::function<void()> work)>;

    AudioPlayerManager();
    explicit AudioPlayerManager(Sleep sleep);
    ~AudioPlayerManager();
    AudioPlayerManager(const AudioPlayerManager &) = delete;
    AudioPlayerManager &operator=(const AudioPlayerManager &) = delete;

    // "com.app.audio", made on first use and shared by every manager.
    static const Flow::QueuePtr &audioQueue();

    // Whether a player of the list is playing; waits for the audio queue.
    bool isPlaying() const;

    // Starts the file. The future delivers the player once the sound has
    // loaded and started, or the error that kept it from playing, which is
    // also printed to standard output.
    Flow::Future<Player>::Ptr playSound(const QUrl &url, float volume, double speed, bool repeatForever);
    // Starts the program's resource "<fileName>.<ext>". The future delivers
    // false when there is no such resource, true at once for a looping sound,
    // else true once the sound's duration has passed after the future is first
    // observed, or the error that kept the sound from playing.
    Flow::Future<bool>::Ptr playSound(
        const QString &fileName, const QString &ext, float volume, double speed, bool repeatForever);

    // Stops every player and empties the list, later, on the audio queue.
    void stopPlayingAll();

private:
    struct State;

    std::shared_ptr<Flow::Pool> m_pool; // on the audio queue; lives and ends with the manager
    std::shared_ptr<State> m_state; // players, used on the audio queue only
    Sleep m_sleep;
};

} // namespace Vodoziriru
