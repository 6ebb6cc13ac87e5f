#pragma once

#include "Tavelune/Sound/AudioOutputs.h"
#include "Tavelune/Sound/AudioRouteRule.h"
#include "Tavelune/Timer/Ports/AudioRouteGuard.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <optional>

namespace Tavelune {

// The route guard on the sound server's default output device. start() only
// arms it: the first read and the following of changes begin when the tiles
// or the streamed music first play, so a program that never plays never
// loads the sound server's client. Main thread, except the first read.
class OutputRouteGuard final : public AudioRouteGuard
{
public:
    // What the guard uses; standard() is the program's.
    struct Environment
    {
        // None: no device source, device changes go unnoticed.
        std::function<std::unique_ptr<OutputDeviceSource>()> makeSource;
        // Calls `changed` whenever the tiles or the streamed music may have
        // begun to play, for as long as the returned token lives.
        std::function<std::shared_ptr<void>(std::function<void()> changed)> watchPlayback;
        std::function<void()> rebuildOutput; // reopens the audio output on the new default
        std::function<QDateTime()> now;

        static Environment standard();
    };

    // A media-key pause this recent counts as streamed music that was playing.
    static constexpr qint64 remotePauseWindowMs = 2000;

    explicit OutputRouteGuard(Environment environment = Environment::standard());
    ~OutputRouteGuard() override;

    void start() override;
    void noteTimerTransport(const QString &state) override;
    QString noteUserTransport(bool play, const QString &source) override;
    void forgetPending() override;

    // The handling of a device read after a change.
    void routeChanged(const AudioRouteDevice &device);

    const std::optional<AudioRoutePending> &pending() const { return m_pending; }
    const QString &currentUID() const { return m_currentUID; }
    const QString &currentName() const { return m_currentName; }
    bool isListening() const { return m_listening; }

private:
    void beginFollowing();
    void firstReadArrived(const AudioRouteDevice &device);
    void mediaKey(bool play);
    void resumeOwn(bool murmel, bool lofi);

    Environment m_env;
    std::shared_ptr<OutputDeviceSource> m_source;
    std::shared_ptr<void> m_playbackWatch;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true); // held weakly by queued work
    std::optional<AudioRoutePending> m_pending;
    QString m_currentUID;
    QString m_currentName;
    bool m_isResuming = false;
    std::optional<QDateTime> m_remotePauseAt;
    bool m_startRequested = false;
    bool m_following = false; // the first read has been asked for
    bool m_listening = false; // the first read is in: changes are followed
    bool m_playing = false; // the tiles or the music played at the last look
};

} // namespace Tavelune
