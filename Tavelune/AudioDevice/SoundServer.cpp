/*
 * Remembers in one process-wide flag that the server has answered, and asks it when the flag is
 * down. The question uses a mainloop of its own, turned by the calling thread, so callers on
 * different threads share nothing but the flag.
 */
#include "Tavelune/AudioDevice/SoundServer.h"

#include <pulse/context.h>
#include <pulse/mainloop.h>

#include <atomic>
#include <chrono>

namespace Tavelune {

namespace {

std::atomic<bool> reached { false };

// Connects as the multimedia stack does (same server, spawning it where the
// system would) and disconnects again.
bool answersNow()
{
    pa_mainloop *loop = pa_mainloop_new();
    if (!loop)
        return false;
    pa_context *context = pa_context_new(pa_mainloop_get_api(loop), "tavelune");
    bool ready = false;
    if (context && pa_context_connect(context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) >= 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        for (;;) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state)) {
                ready = state == PA_CONTEXT_READY;
                break;
            }
            if (std::chrono::steady_clock::now() >= deadline)
                break;
            // The poll wakes after 100 ms (100'000 µs) at the latest, so the deadline is checked
            // even when the server sends nothing.
            if (pa_mainloop_prepare(loop, 100'000) < 0 || pa_mainloop_poll(loop) < 0
                || pa_mainloop_dispatch(loop) < 0)
                break;
        }
        pa_context_disconnect(context);
    }
    if (context)
        pa_context_unref(context);
    pa_mainloop_free(loop);
    return ready;
}

} // namespace

bool soundServerReached()
{
    if (reached.load())
        return true;
    // A failure is not stored: the next call asks again and may wait again.
    if (!answersNow())
        return false;
    reached.store(true);
    return true;
}

void soundServerLost()
{
    reached.store(false);
}

} // namespace Tavelune
