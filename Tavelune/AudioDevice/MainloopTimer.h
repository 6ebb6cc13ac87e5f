#pragma once

#include <pulse/mainloop-api.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>

#include <chrono>

namespace Tavelune {

// A one-shot timer event of a threaded mainloop, due `delay` from now; called
// with the mainloop's lock held, as its callbacks run.
inline pa_time_event *armMainloopTimer(
    pa_threaded_mainloop *loop, std::chrono::milliseconds delay, pa_time_event_cb_t due, void *userdata)
{
    pa_mainloop_api *api = pa_threaded_mainloop_get_api(loop);
    struct timeval when;
    pa_timeval_add(pa_gettimeofday(&when), pa_usec_t(delay.count()) * PA_USEC_PER_MSEC);
    return api->time_new(api, &when, due, userdata);
}

// Frees a timer event made by armMainloopTimer, if there is one, and forgets it.
inline void disarmMainloopTimer(pa_threaded_mainloop *loop, pa_time_event *&event)
{
    if (!event)
        return;
    pa_mainloop_api *api = pa_threaded_mainloop_get_api(loop);
    api->time_free(event);
    event = nullptr;
}

} // namespace Tavelune
