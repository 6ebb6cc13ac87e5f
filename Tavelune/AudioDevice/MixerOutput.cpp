/*
 * Plays the mix by rendering it straight into the sound server's buffers. attempt() opens a
 * connection, its ready state leads to openStream(), and the stream then calls writable() for more
 * samples. Failures of the connection or the stream end in lost(), which closes both and, while
 * m_wanted is set, tries again at once or leaves it to m_retry. resume(), suspend() and rebuild()
 * take the mainloop's lock, which the callbacks already hold when the loop runs them.
 */
#include "Tavelune/AudioDevice/MixerOutput.h"

#include "Tavelune/AudioDevice/MainloopLock.h"
#include "Tavelune/AudioDevice/MainloopTimer.h"
#include "Tavelune/Sound/MixStream.h"

#include <QLoggingCategory>

#include <pulse/pulseaudio.h>

#include <algorithm>

namespace Tavelune {

Q_LOGGING_CATEGORY(lcMixer, "tavelune.sound")

namespace {

constexpr size_t frameBytes = 2 * sizeof(float);

// Requests are not waited for, but the operation returned is a reference that has to be released.
// It is null if the request failed.
void drop(pa_operation *operation)
{
    if (operation)
        pa_operation_unref(operation);
}

} // namespace

MixerOutput::MixerOutput(MixStream &stream, int sampleRate)
    : m_stream(stream)
    , m_sampleRate(sampleRate)
    , m_retry({ [this] {
                   // suspend() leaves a pending retry armed, so one can come due when nothing is
                   // to play.
                   if (m_wanted)
                       attempt();
               },
          [this](std::chrono::milliseconds delay) { armRetry(delay); }, [this] { disarmRetry(); },
          [] { qCDebug(lcMixer) << "no sound server; ambient sound stays silent until one runs"; } })
{
    // If the loop cannot be made or started, m_loop stays null, and resume(), suspend() and
    // rebuild() do nothing.
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop)
        return;
    pa_threaded_mainloop_set_name(m_loop, "ambient-mix");
    if (pa_threaded_mainloop_start(m_loop) < 0) {
        pa_threaded_mainloop_free(m_loop);
        m_loop = nullptr;
    }
}

MixerOutput::~MixerOutput()
{
    if (!m_loop)
        return;
    {
        const MainloopLock locked(m_loop);
        m_wanted = false;
        disarmRetry();
        close();
    }
    // Stopping waits for the loop's thread, which needs the lock to finish, so the lock is
    // released before this.
    pa_threaded_mainloop_stop(m_loop);
    pa_threaded_mainloop_free(m_loop);
}

void MixerOutput::resume()
{
    if (!m_loop)
        return;
    const MainloopLock locked(m_loop);
    m_wanted = true;
    if (m_context) { // connected, or on its way
        // While still connecting there is no ready stream to uncork; streamChanged() then goes by
        // m_wanted.
        cork(false);
        return;
    }
    if (!m_retry.isPending()) {
        attempt();
        return;
    }
    // A play makes the pending retry now, at most once a second.
    if (!m_lastAttempt || std::chrono::steady_clock::now() - *m_lastAttempt >= playRetryInterval)
        m_retry.tryNow();
}

void MixerOutput::suspend()
{
    if (!m_loop)
        return;
    const MainloopLock locked(m_loop);
    m_wanted = false;
    // The stream stays connected, so a resume only has to uncork it.
    cork(true);
}

void MixerOutput::rebuild()
{
    if (!m_loop)
        return;
    const MainloopLock locked(m_loop);
    // Closed even when suspended: the next resume() finds no context and connects anew.
    close();
    if (!m_wanted)
        return;
    if (m_retry.isPending())
        m_retry.tryNow();
    else
        attempt();
}

// m_context must be null here, since it is overwritten. Callers either find it null or call
// close() first.
void MixerOutput::attempt()
{
    m_lastAttempt = std::chrono::steady_clock::now();
    ++m_openAttempts;
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Tavelune");
    if (!m_context) {
        m_retry.failed();
        return;
    }
    pa_context_set_state_callback(m_context, &MixerOutput::contextChanged, this);
    // Where the system starts a server for its first client, this may start one.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0)
        lost();
}

void MixerOutput::contextChanged(pa_context *context, void *self)
{
    auto *output = static_cast<MixerOutput *>(self);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        output->openStream();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        output->lost();
        break;
    default:
        break;
    }
}

void MixerOutput::openStream()
{
    const pa_sample_spec spec { PA_SAMPLE_FLOAT32NE, uint32_t(m_sampleRate), 2 };
    m_sink = pa_stream_new(m_context, "Ambient sound", &spec, nullptr);
    if (!m_sink) {
        lost();
        return;
    }
    pa_stream_set_state_callback(m_sink, &MixerOutput::streamChanged, this);
    pa_stream_set_write_callback(m_sink, &MixerOutput::writable, this);
    pa_stream_set_underflow_callback(m_sink, &MixerOutput::underflow, this);
    pa_buffer_attr buffer;
    buffer.maxlength = uint32_t(-1);
    // The target is 200 ms of sound: at 48000 Hz that is 9600 frames of 8 bytes, or 76800 bytes.
    // The fields set to -1 are left to the server.
    buffer.tlength = uint32_t(pa_usec_to_bytes(pa_usec_t(latency.count()) * PA_USEC_PER_MSEC, &spec));
    buffer.prebuf = uint32_t(-1);
    buffer.minreq = uint32_t(-1);
    buffer.fragsize = uint32_t(-1);
    // If suspend() came while connecting, the stream starts corked, so nothing is heard before it
    // is ready.
    const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | (m_wanted ? 0 : PA_STREAM_START_CORKED));
    if (pa_stream_connect_playback(m_sink, nullptr, &buffer, flags, nullptr, nullptr) < 0)
        lost();
}

void MixerOutput::streamChanged(pa_stream *stream, void *self)
{
    auto *output = static_cast<MixerOutput *>(self);
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        output->m_open = true;
        output->m_played = true;
        output->m_retry.connected();
        // A resume or suspend since the stream was connected could not cork it yet, so the wish is
        // applied now.
        output->cork(!output->m_wanted);
        break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        output->lost();
        break;
    default:
        break;
    }
}

void MixerOutput::writable(pa_stream *stream, size_t bytes, void *self)
{
    auto *output = static_cast<MixerOutput *>(self);
    // The server may offer less room than asked for, so this goes on until less than a frame is
    // left.
    while (bytes >= frameBytes) {
        void *data = nullptr;
        size_t size = bytes;
        if (pa_stream_begin_write(stream, &data, &size) < 0 || !data)
            return;
        // Cut to whole frames: 1004 bytes become 125 frames, or 1000 bytes.
        size = std::min(size, bytes) / frameBytes * frameBytes;
        if (size == 0) {
            // A write that was begun has to be either written or cancelled.
            pa_stream_cancel_write(stream);
            return;
        }
        const int frames = int(size / frameBytes);
        output->m_stream.render(static_cast<float *>(data), frames);
        output->m_renderedFrames.fetch_add(frames, std::memory_order_relaxed);
        if (pa_stream_write(stream, data, size, nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return;
        bytes -= size;
    }
}

void MixerOutput::underflow(pa_stream *, void *self)
{
    ++static_cast<MixerOutput *>(self)->m_underruns;
}

// The stream or the connection failed, or could not be made.
void MixerOutput::lost()
{
    // Read before close() clears it; the error text below needs the context for the same reason.
    const bool played = m_played;
    if (played)
        qCDebug(lcMixer) << "audio output failed, reopening:" << pa_strerror(pa_context_errno(m_context));
    close();
    if (!m_wanted)
        return; // a later resume opens it
    // An output that had played is reopened at once. If that attempt fails, m_played is false by
    // then, so the next loss goes to the paced retry instead of looping here.
    if (played)
        attempt();
    else
        m_retry.failed();
}

void MixerOutput::close()
{
    m_open = false;
    m_played = false;
    if (m_sink) {
        // The callbacks go first, because disconnecting changes the state and would lead back into
        // lost(). The stream is closed before the context it belongs to.
        pa_stream_set_state_callback(m_sink, nullptr, nullptr);
        pa_stream_set_write_callback(m_sink, nullptr, nullptr);
        pa_stream_set_underflow_callback(m_sink, nullptr, nullptr);
        pa_stream_disconnect(m_sink);
        pa_stream_unref(m_sink);
        m_sink = nullptr;
    }
    if (m_context) {
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }
}

void MixerOutput::cork(bool corked)
{
    // Only a ready stream can be corked, and one already in the wanted state needs no request.
    if (m_sink && pa_stream_get_state(m_sink) == PA_STREAM_READY
        && bool(pa_stream_is_corked(m_sink)) != corked)
        drop(pa_stream_cork(m_sink, corked ? 1 : 0, nullptr, nullptr));
}

void MixerOutput::armRetry(std::chrono::milliseconds delay)
{
    m_retryEvent = armMainloopTimer(m_loop, delay, &MixerOutput::retryDue, this);
}

void MixerOutput::disarmRetry()
{
    disarmMainloopTimer(m_loop, m_retryEvent);
}

void MixerOutput::retryDue(pa_mainloop_api *api, pa_time_event *event, const struct timeval *, void *self)
{
    auto *output = static_cast<MixerOutput *>(self);
    // Freed and forgotten before due(), which may arm a new event in m_retryEvent.
    api->time_free(event);
    output->m_retryEvent = nullptr;
    output->m_retry.due();
}

// Reads only atomics, so it needs no lock, but the values may come from slightly different
// moments.
MixSink::Status MixerOutput::status() const
{
    Status status;
    status.open = m_open;
    status.underruns = m_underruns;
    status.renderedFrames = m_renderedFrames;
    status.openAttempts = m_openAttempts;
    return status;
}

} // namespace Tavelune
