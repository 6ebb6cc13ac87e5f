/*
 * Plays short WAV files by decoding them on the caller's thread and handing the samples to
 * PulseAudio streams served by a mainloop thread. play() reads the file, takes the mainloop's lock
 * and calls start(), which clears finished sounds, makes sure of the connection and opens a
 * stream. From there the stream callbacks feed the samples and set the flags of the Sound they
 * were given. They free nothing: ended sounds stay in the list until a later play prunes them. The
 * list and the flags are shared by both threads under the mainloop's lock.
 */
#include "Tavelune/AudioDevice/SoundEffectPlayer.h"

#include "Tavelune/AudioDevice/MainloopLock.h"

#include <QFile>
#include <QUrl>
#include <QtEndian>

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <optional>

namespace Tavelune {

namespace {

// Players that cannot end must not pile up: beyond this many the oldest goes.
constexpr size_t kMaxPlayers = 16;

// The longest that connected() lets a play wait for the server.
constexpr std::chrono::milliseconds answerWait { 1000 };

// What readWave() hands over: little-endian 16-bit samples in whole frames, never empty.
struct Wave
{
    pa_sample_spec spec;
    QByteArray samples;
};

// The 16-bit PCM samples of a RIFF WAVE file, scaled to `volume`.
std::optional<Wave> readWave(const QString &path, float volume)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > (qint64(64) << 20))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return std::nullopt;
    const auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
    const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    std::optional<pa_sample_spec> spec;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        // A chunk that claims more than the file holds is cut to what is there, so a truncated
        // file still plays and later offsets stay inside the buffer.
        const qsizetype size = std::min<qsizetype>(u32(at + 4), bytes.size() - at - 8);
        const qsizetype body = at + 8;
        if (id == "fmt " && size >= 16) {
            // The channel count goes into one byte: 257 would wrap to 1 and pass, while the
            // clamped 255 is refused by pa_sample_spec_valid().
            const pa_sample_spec read { PA_SAMPLE_S16LE, u32(body + 4),
                quint8(std::min<int>(u16(body + 2), 255)) };
            if (u16(body) != 1 || u16(body + 14) != 16 || !pa_sample_spec_valid(&read))
                return std::nullopt;
            spec = read;
        } else if (id == "data" && spec) {
            // Cut to whole frames, since a stream takes no partial ones: 10 bytes of 16-bit
            // stereo, at 4 bytes a frame, become 8.
            Wave wave { *spec, bytes.mid(body, size - size % qsizetype(pa_frame_size(&*spec))) };
            if (wave.samples.isEmpty())
                return std::nullopt;
            char *data = wave.samples.data();
            // The volume is between 0 and 1 here, so the product stays within 16 bits; the
            // fraction is dropped towards zero.
            for (qsizetype i = 0; i < wave.samples.size(); i += 2)
                qToLittleEndian(qint16(qFromLittleEndian<qint16>(data + i) * volume), data + i);
            return wave;
        }
        // RIFF chunks start at even offsets: a body of 5 bytes is followed by one of padding.
        at = body + size + size % 2;
    }
    return std::nullopt;
}

QString pathOf(const QUrl &source)
{
    // QFile knows resources by a leading colon: "qrc:/a.wav" becomes ":/a.wav".
    return source.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + source.path() : source.toLocalFile();
}

} // namespace

// When the mainloop cannot be made or started, m_loop stays null; a play then reports a missing
// output and the counts are 0.
SoundEffectPlayer::SoundEffectPlayer(Failure failure)
    : m_failure(std::move(failure))
{
    m_loop = pa_threaded_mainloop_new();
    if (m_loop && pa_threaded_mainloop_start(m_loop) < 0) {
        pa_threaded_mainloop_free(m_loop);
        m_loop = nullptr;
    }
}

SoundEffectPlayer::~SoundEffectPlayer()
{
    if (!m_loop)
        return;
    {
        // The callbacks hold pointers to this player and its sounds, so they are removed under the
        // lock before anything they point to goes.
        const MainloopLock locked(m_loop);
        for (const auto &sound : m_sounds)
            drop(*sound);
        if (m_context) {
            pa_context_set_state_callback(m_context, nullptr, nullptr);
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
        }
    }
    // Called with the lock released: stopping waits for the mainloop thread, which may need the
    // lock to finish.
    pa_threaded_mainloop_stop(m_loop);
    pa_threaded_mainloop_free(m_loop);
}

void SoundEffectPlayer::play(const QUrl &source, const QString &name, float volume)
{
    std::optional<Wave> wave = readWave(pathOf(source), std::clamp(volume, 0.0f, 1.0f));
    if (!wave) {
        // Failures are reported outside the lock, so the handler cannot hold up the mainloop
        // thread.
        m_failure(name, QStringLiteral("the file could not be decoded"));
        return;
    }
    bool started = false;
    if (m_loop) {
        const MainloopLock locked(m_loop);
        started = start(std::move(wave->samples), wave->spec, name);
    }
    if (!started)
        m_failure(name, QStringLiteral("no audio output device"));
}

bool SoundEffectPlayer::start(QByteArray samples, const pa_sample_spec &spec, const QString &name)
{
    prune();
    if (!connected())
        return false;
    // Held by pointer, because the callbacks keep the Sound's address while the vector grows and
    // erases.
    auto sound = std::make_unique<Sound>(Sound { this, nullptr, std::move(samples) });
    sound->stream = pa_stream_new(m_context, name.toUtf8().constData(), &spec, nullptr);
    if (!sound->stream)
        return false;
    // Both callbacks are set before connecting, so the first state change and the first request
    // for data find them.
    pa_stream_set_state_callback(sound->stream, &SoundEffectPlayer::streamChanged, sound.get());
    pa_stream_set_write_callback(sound->stream, &SoundEffectPlayer::writable, sound.get());
    if (pa_stream_connect_playback(sound->stream, nullptr, nullptr, PA_STREAM_NOFLAGS, nullptr, nullptr)
        < 0) {
        drop(*sound);
        return false;
    }
    m_sounds.push_back(std::move(sound));
    // The new sound is already at the back, so a seventeenth pushes out the one at the front, even
    // if it is still playing.
    while (m_sounds.size() > kMaxPlayers) {
        drop(*m_sounds.front());
        m_sounds.erase(m_sounds.begin());
    }
    return true;
}

// Whether the connection is up, made anew when there is none or it failed.
bool SoundEffectPlayer::connected()
{
    if (m_context && pa_context_get_state(m_context) == PA_CONTEXT_READY)
        return true;
    // A failed context cannot be connected again. Its streams go first, and one still connecting
    // after an earlier timeout is replaced too. The dropped sounds are marked ended and leave the
    // list at the next prune().
    if (m_context) {
        for (const auto &sound : m_sounds)
            drop(*sound);
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Tavelune");
    if (!m_context)
        return false;
    pa_context_set_state_callback(m_context, &SoundEffectPlayer::contextChanged, this);
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0)
        return false;
    // Woken by the state's changes, and once at the deadline.
    struct Deadline
    {
        pa_threaded_mainloop *loop;
        bool passed = false;
    } deadline { m_loop };
    pa_mainloop_api *api = pa_threaded_mainloop_get_api(m_loop);
    struct timeval when;
    pa_timeval_add(pa_gettimeofday(&when), pa_usec_t(answerWait.count()) * PA_USEC_PER_MSEC);
    // Without this timer a server that accepts the connection but stays silent would leave the
    // wait below without an end.
    pa_time_event *timer = api->time_new(
        api, &when,
        [](pa_mainloop_api *, pa_time_event *, const struct timeval *, void *self) {
            auto *waiting = static_cast<Deadline *>(self);
            waiting->passed = true;
            pa_threaded_mainloop_signal(waiting->loop, 0);
        },
        &deadline);
    pa_context_state_t state;
    // Waiting releases the lock so the mainloop thread can run, and takes it again before
    // returning. The state is read anew after each wake, as a signal does not say what changed.
    while ((state = pa_context_get_state(m_context)) != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(state)
        && !deadline.passed)
        pa_threaded_mainloop_wait(m_loop);
    // The timer points to the local deadline, so it must be freed before this function returns.
    api->time_free(timer);
    return state == PA_CONTEXT_READY;
}

void SoundEffectPlayer::contextChanged(pa_context *, void *self)
{
    pa_threaded_mainloop_signal(static_cast<SoundEffectPlayer *>(self)->m_loop, 0);
}

void SoundEffectPlayer::streamChanged(pa_stream *stream, void *self)
{
    auto *sound = static_cast<Sound *>(self);
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        sound->started = true;
        ++sound->player->m_startedCount;
        break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        sound->ended = true;
        break;
    default:
        break;
    }
}

void SoundEffectPlayer::writable(pa_stream *stream, size_t bytes, void *self)
{
    auto *sound = static_cast<Sound *>(self);
    // With 10000 bytes of samples and requests of 4096, the writes are 4096, 4096 and 1808; the
    // last one leads on to the drain.
    const qsizetype left = sound->samples.size() - sound->written;
    const qsizetype size = std::min(left, qsizetype(bytes));
    if (size > 0) {
        pa_stream_write(
            stream, sound->samples.constData() + sound->written, size_t(size), nullptr, 0, PA_SEEK_RELATIVE);
        sound->written += size;
    }
    if (sound->written < sound->samples.size())
        return;
    // No more requests are wanted once the samples are out; another one would start a second
    // drain.
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    if (pa_operation *operation = pa_stream_drain(stream, &SoundEffectPlayer::drained, sound))
        pa_operation_unref(operation);
    else
        sound->ended = true;
}

void SoundEffectPlayer::drained(pa_stream *, int, void *self)
{
    static_cast<Sound *>(self)->ended = true;
}

// Can be called twice on one sound, as the null stream marks it done. The callbacks are removed
// first, so disconnecting does not call back into a Sound about to be erased.
void SoundEffectPlayer::drop(Sound &sound)
{
    if (!sound.stream)
        return;
    pa_stream_set_state_callback(sound.stream, nullptr, nullptr);
    pa_stream_set_write_callback(sound.stream, nullptr, nullptr);
    pa_stream_disconnect(sound.stream);
    pa_stream_unref(sound.stream);
    sound.stream = nullptr;
    sound.ended = true;
}

// Drops the sounds that have played or failed; those still to play stay.
void SoundEffectPlayer::prune()
{
    std::erase_if(m_sounds, [this](const std::unique_ptr<Sound> &sound) {
        if (!sound->ended)
            return false;
        // Sound has no destructor that releases its stream, so it is dropped before it is erased.
        drop(*sound);
        return true;
    });
}

int SoundEffectPlayer::playerCount() const
{
    if (!m_loop)
        return 0;
    const MainloopLock locked(m_loop);
    return int(m_sounds.size());
}

int SoundEffectPlayer::playingCount() const
{
    if (!m_loop)
        return 0;
    const MainloopLock locked(m_loop);
    return int(
        std::ranges::count_if(m_sounds, [](const auto &sound) { return sound->started && !sound->ended; }));
}

int SoundEffectPlayer::startedCount() const
{
    if (!m_loop)
        return 0;
    const MainloopLock locked(m_loop);
    return m_startedCount;
}

} // namespace Tavelune
