#pragma once

#include "Tavelune/Sound/AudioOutputs.h"

#include <QByteArray>

#include <memory>
#include <vector>

struct pa_context;
struct pa_sample_spec;
struct pa_stream;
struct pa_threaded_mainloop;

namespace Tavelune {

// The short sounds as playback streams of the sound server, one per sound,
// kept until it has played. The WAV file (16-bit PCM) is read whole and
// scaled to the volume before it goes. The connection to the server is the
// player's own: a play finds it, or makes it anew (after the server went
// away, too), waiting at most a second for the server to answer.
class SoundEffectPlayer final : public ShortSoundPlayer
{
public:
    explicit SoundEffectPlayer(Failure failure);
    ~SoundEffectPlayer() override;
    SoundEffectPlayer(const SoundEffectPlayer &) = delete;
    SoundEffectPlayer &operator=(const SoundEffectPlayer &) = delete;

    void play(const QUrl &source, const QString &name, float volume) override;
    int playerCount() const override;
    int playingCount() const override;
    int startedCount() const override;

private:
    struct Sound
    {
        SoundEffectPlayer *player;
        pa_stream *stream = nullptr;
        QByteArray samples;
        qsizetype written = 0;
        bool started = false;
        bool ended = false;
    };

    // Under the mainloop's lock.
    bool start(QByteArray samples, const pa_sample_spec &spec, const QString &name);
    bool connected();
    void drop(Sound &sound);
    void prune();
    static void contextChanged(pa_context *context, void *self);
    static void streamChanged(pa_stream *stream, void *sound);
    static void writable(pa_stream *stream, size_t bytes, void *sound);
    static void drained(pa_stream *stream, int success, void *sound);

    Failure m_failure;
    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    std::vector<std::unique_ptr<Sound>> m_sounds;
    int m_startedCount = 0;
};

} // namespace Tavelune
