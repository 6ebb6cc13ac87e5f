#pragma once

#include "Tavelune/AudioDevice/ServerRetry.h"
#include "Tavelune/Sound/AudioOutputs.h"

#include <atomic>
#include <chrono>
#include <optional>

struct pa_context;
struct pa_mainloop_api;
struct pa_stream;
struct pa_threaded_mainloop;
struct pa_time_event;
struct timeval;

namespace Tavelune {

class MixStream;

// The mix as a playback stream of the sound server: stereo float samples,
// rendered on the client library's mainloop thread as the server asks for
// them. The stream goes to the server's default sink and is corked while
// suspended. The connection is the output's own, so that it is made again
// whenever the server is back: a stream that fails (the server went away)
// is reopened at once while the mix is to play, and then as the server retry
// paces it; a play tries at once too, at most once a second, and a new
// default device at once.
class MixerOutput final : public MixSink
{
public:
    MixerOutput(MixStream &stream, int sampleRate);
    ~MixerOutput() override;
    MixerOutput(const MixerOutput &) = delete;
    MixerOutput &operator=(const MixerOutput &) = delete;

    void resume() override;
    void suspend() override;
    void rebuild() override;
    Status status() const override;

private:
    // Under the mainloop's lock.
    void attempt();
    void openStream();
    void lost();
    void close();
    void cork(bool corked);
    void armRetry(std::chrono::milliseconds delay);
    void disarmRetry();
    static void contextChanged(pa_context *context, void *self);
    static void streamChanged(pa_stream *stream, void *self);
    static void writable(pa_stream *stream, size_t bytes, void *self);
    static void underflow(pa_stream *stream, void *self);
    static void retryDue(pa_mainloop_api *api, pa_time_event *event, const struct timeval *when, void *self);

    static constexpr std::chrono::seconds playRetryInterval { 1 };
    static constexpr std::chrono::milliseconds latency { 200 };

    MixStream &m_stream;
    const int m_sampleRate;
    pa_threaded_mainloop *m_loop = nullptr;
    // The rest but the atomics is under the mainloop's lock.
    pa_context *m_context = nullptr; // connecting or connected
    pa_stream *m_sink = nullptr;
    pa_time_event *m_retryEvent = nullptr;
    ServerRetry m_retry;
    bool m_wanted = false; // resumed and not suspended since
    bool m_played = false; // the stream was ready: its failure is told
    std::optional<std::chrono::steady_clock::time_point> m_lastAttempt;
    std::atomic<bool> m_open { false };
    std::atomic<qint64> m_renderedFrames { 0 };
    std::atomic<int> m_underruns { 0 };
    std::atomic<int> m_openAttempts { 0 };
};

} // namespace Tavelune
