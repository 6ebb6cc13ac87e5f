#pragma once

#include "Tavelune/AudioDevice/ServerRetry.h"
#include "Tavelune/AudioDevice/ServerSocketWatch.h"
#include "Tavelune/Sound/AudioOutputs.h"

#include <QString>

#include <functional>
#include <memory>

struct pa_context;
struct pa_threaded_mainloop;
struct pa_mainloop_api;
struct pa_server_info;
struct pa_sink_info;
struct pa_time_event;
struct timeval;

namespace Tavelune {

// The sound server's default sink as the default output device: its name is
// the UID, its description the name. Changes are heard through a server
// subscription on a mainloop thread of its own, which reconnects when the
// server goes away (after growing pauses, at once when its socket appears or
// a sound is to play) and reads the default afresh each time it is back.
class PulseDeviceSource final : public OutputDeviceSource
{
public:
    PulseDeviceSource();
    ~PulseDeviceSource() override;

    AudioRouteDevice read() override;
    void follow(std::function<void(const AudioRouteDevice &)> changed) override;
    void retryNow() override;

private:
    // Runs on the mainloop thread.
    void connectContext();
    void lost(); // posts none and tries again a little later
    void armRetry(std::chrono::milliseconds delay);
    void disarmRetry();
    void readAndPost();
    void post(const AudioRouteDevice &device);
    static void stateChanged(pa_context *context, void *self);
    static void serverEvent(pa_context *context, int type, unsigned index, void *self);
    static void serverInfo(pa_context *context, const pa_server_info *info, void *self);
    static void sinkInfo(pa_context *context, const pa_sink_info *info, int eol, void *self);
    static void retry(pa_mainloop_api *api, pa_time_event *event, const struct timeval *when, void *self);
    void socketReadable();

    std::function<void(const AudioRouteDevice &)> m_changed;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true); // checked by queued deliveries
    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    // The rest is the mainloop thread's, or under its lock.
    AudioRouteDevice m_reading; // the sink being read
    ServerRetry m_retry;
    pa_time_event *m_retryEvent = nullptr;
    ServerSocketWatch m_socketWatch;
    bool m_toldNone = false; // none is the last device posted
};

} // namespace Tavelune
