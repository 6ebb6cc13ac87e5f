/*
 * Finds the sound server's default output device, once with read() or continuously with follow().
 * read() blocks on a loop and a connection of its own. follow() keeps a connection on m_loop that
 * asks for the server's default sink name, then for that sink, and posts the device to the
 * application's thread; a server event starts this chain again. A failed connection ends in
 * lost(), which reports no device and leaves the next connectContext() to m_retry, which the
 * timer, the socket watch and retryNow() drive.
 */
#include "Tavelune/AudioDevice/PulseDeviceSource.h"

#include "Tavelune/AudioDevice/MainloopTimer.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMetaObject>

#include <pulse/pulseaudio.h>
#include <pulse/thread-mainloop.h>

namespace Tavelune {

namespace {

Q_LOGGING_CATEGORY(lcDeviceSource, "tavelune.sound.route")

constexpr char clientName[] = "Tavelune";

// Copies the strings, as the library's info is valid only during its callback. Without a
// description, sink 7 is shown as "id 7".
AudioRouteDevice deviceOf(const pa_sink_info &sink)
{
    const QString description = sink.description ? QString::fromUtf8(sink.description) : QString();
    return { sink.index, QString::fromUtf8(sink.name),
        description.isEmpty() ? QStringLiteral("id %1").arg(sink.index) : description };
}

// A one-off blocking read on a connection of its own.
struct BlockingRead
{
    pa_threaded_mainloop *loop = nullptr;
    QString defaultSink;
    std::optional<AudioRouteDevice> sink;

    static void signal(pa_context *, void *self)
    {
        // Only wakes the waiting thread, which then looks at the state itself.
        pa_threaded_mainloop_signal(static_cast<BlockingRead *>(self)->loop, 0);
    }
    static void server(pa_context *, const pa_server_info *info, void *self)
    {
        auto *read = static_cast<BlockingRead *>(self);
        if (info && info->default_sink_name)
            read->defaultSink = QString::fromUtf8(info->default_sink_name);
        pa_threaded_mainloop_signal(read->loop, 0);
    }
    static void sinkInfo(pa_context *, const pa_sink_info *info, int eol, void *self)
    {
        auto *read = static_cast<BlockingRead *>(self);
        // The library calls this with eol 0 for the sink, then once more with a positive eol at
        // the end, or with a negative one on error. Only the last call wakes the reader.
        if (eol == 0 && info)
            read->sink = deviceOf(*info);
        else
            pa_threaded_mainloop_signal(read->loop, 0);
    }
    void wait(pa_operation *operation)
    {
        if (!operation)
            return;
        // Waiting releases the lock so the loop can run. State changes wake it too, so the
        // operation is checked again each time.
        while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
            pa_threaded_mainloop_wait(loop);
        pa_operation_unref(operation);
    }
};

} // namespace

PulseDeviceSource::PulseDeviceSource()
    : m_retry(
        { [this] { connectContext(); }, [this](std::chrono::milliseconds delay) { armRetry(delay); },
            [this] { disarmRetry(); },
            [] {
                qCInfo(lcDeviceSource)
                    << "no sound server; trying again now and then, and whenever a sound is to play";
            } })
{ }

PulseDeviceSource::~PulseDeviceSource()
{
    // Reports still queued for the application's thread find m_alive gone and are dropped.
    m_alive.reset();
    if (!m_loop)
        return;
    // Once the loop's thread has stopped, the context can be taken down without the lock.
    pa_threaded_mainloop_stop(m_loop);
    if (m_context) {
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    pa_threaded_mainloop_free(m_loop);
}

AudioRouteDevice PulseDeviceSource::read()
{
    BlockingRead read;
    read.loop = pa_threaded_mainloop_new();
    if (!read.loop)
        return AudioRouteDevice::none();
    pa_context *context = pa_context_new(pa_threaded_mainloop_get_api(read.loop), clientName);
    AudioRouteDevice result = AudioRouteDevice::none();
    if (context) {
        pa_context_set_state_callback(context, &BlockingRead::signal, &read);
        // Locked before the loop starts, so no signal can come before this thread waits for it.
        pa_threaded_mainloop_lock(read.loop);
        // Without autospawn, asking for the device does not start a server.
        if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0
            && pa_threaded_mainloop_start(read.loop) >= 0) {
            pa_context_state_t state;
            // A failed or ended connection is no longer good, so the wait ends there as well, and
            // the result stays none.
            while ((state = pa_context_get_state(context)) != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(state))
                pa_threaded_mainloop_wait(read.loop);
            if (state == PA_CONTEXT_READY) {
                read.wait(pa_context_get_server_info(context, &BlockingRead::server, &read));
                if (!read.defaultSink.isEmpty()) {
                    const QByteArray name = read.defaultSink.toUtf8();
                    read.wait(pa_context_get_sink_info_by_name(
                        context, name.constData(), &BlockingRead::sinkInfo, &read));
                }
                // Still unset if the sink went away between the two requests.
                if (read.sink)
                    result = *read.sink;
            }
            // Cleared so that disconnecting does not call back into the reader on this stack.
            pa_context_set_state_callback(context, nullptr, nullptr);
            pa_context_disconnect(context);
        }
        pa_threaded_mainloop_unlock(read.loop);
        pa_threaded_mainloop_stop(read.loop);
        pa_context_unref(context);
    }
    pa_threaded_mainloop_free(read.loop);
    return result;
}

void PulseDeviceSource::follow(std::function<void(const AudioRouteDevice &)> changed)
{
    // Only the first call counts; a callback passed later is ignored.
    if (m_loop)
        return;
    m_changed = std::move(changed);
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop)
        return;
    // The loop's thread starts only after the watch and the first connection are set up, so no
    // callback sees them half made.
    pa_threaded_mainloop_lock(m_loop);
    if (m_socketWatch.descriptor() >= 0) {
        pa_mainloop_api *api = pa_threaded_mainloop_get_api(m_loop);
        api->io_new(
            api, m_socketWatch.descriptor(), PA_IO_EVENT_INPUT,
            [](pa_mainloop_api *, pa_io_event *, int, pa_io_event_flags_t, void *self) {
                static_cast<PulseDeviceSource *>(self)->socketReadable();
            },
            this);
    }
    connectContext();
    pa_threaded_mainloop_unlock(m_loop);
    pa_threaded_mainloop_start(m_loop);
}

void PulseDeviceSource::retryNow()
{
    if (!m_loop)
        return;
    // Must be called from a thread other than the loop's own, which cannot take this lock.
    pa_threaded_mainloop_lock(m_loop);
    m_retry.tryNow();
    pa_threaded_mainloop_unlock(m_loop);
}

void PulseDeviceSource::connectContext()
{
    // lost() leaves the failed context in place, and it is taken down here on the next try. Its
    // callbacks are cleared first, so the disconnect does not report another loss.
    if (m_context) {
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), clientName);
    if (!m_context) {
        lost();
        return;
    }
    pa_context_set_state_callback(m_context, &PulseDeviceSource::stateChanged, this);
    pa_context_set_subscribe_callback(
        m_context,
        [](pa_context *c, pa_subscription_event_type_t type, uint32_t index, void *self) {
            serverEvent(c, int(type), index, self);
        },
        this);
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        lost();
}

void PulseDeviceSource::lost()
{
    // No server, or it went away: the default is none until it is back.
    if (!m_toldNone)
        post(AudioRouteDevice::none());
    m_retry.failed();
}

void PulseDeviceSource::armRetry(std::chrono::milliseconds delay)
{
    m_retryEvent = armMainloopTimer(m_loop, delay, &PulseDeviceSource::retry, this);
}

void PulseDeviceSource::disarmRetry()
{
    disarmMainloopTimer(m_loop, m_retryEvent);
}

void PulseDeviceSource::stateChanged(pa_context *context, void *self)
{
    auto *source = static_cast<PulseDeviceSource *>(self);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        source->m_retry.connected();
        // Subscribed before the first read, so a default changed in between still brings an event.
        // The mask covers server changes, which include a new default sink.
        if (pa_operation *op = pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SERVER, nullptr, nullptr))
            pa_operation_unref(op);
        source->readAndPost();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        source->lost();
        break;
    default:
        break;
    }
}

void PulseDeviceSource::retry(pa_mainloop_api *api, pa_time_event *event, const struct timeval *, void *self)
{
    auto *source = static_cast<PulseDeviceSource *>(self);
    api->time_free(event);
    // Forgotten before due(), so that a newly armed event is not overwritten.
    source->m_retryEvent = nullptr;
    source->m_retry.due();
}

void PulseDeviceSource::socketReadable()
{
    // Input on the descriptor is not enough by itself; readAppeared() decides whether the retry is
    // told.
    if (m_socketWatch.readAppeared())
        m_retry.appeared();
}

void PulseDeviceSource::serverEvent(pa_context *, int type, unsigned, void *self)
{
    // The type also carries the kind of change, so it is masked before the comparison.
    if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SERVER)
        static_cast<PulseDeviceSource *>(self)->readAndPost();
}

void PulseDeviceSource::readAndPost()
{
    // Releasing the operation does not cancel it; serverInfo() still gets the answer.
    if (pa_operation *op = pa_context_get_server_info(m_context, &PulseDeviceSource::serverInfo, this))
        pa_operation_unref(op);
}

void PulseDeviceSource::serverInfo(pa_context *context, const pa_server_info *info, void *self)
{
    auto *source = static_cast<PulseDeviceSource *>(self);
    if (!info || !info->default_sink_name || !*info->default_sink_name) {
        source->post(AudioRouteDevice::none());
        return;
    }
    // Reset first, so that a sink that cannot be read is reported as none and not as the device
    // before it.
    source->m_reading = AudioRouteDevice::none();
    if (pa_operation *op = pa_context_get_sink_info_by_name(
            context, info->default_sink_name, &PulseDeviceSource::sinkInfo, self))
        pa_operation_unref(op);
}

void PulseDeviceSource::sinkInfo(pa_context *, const pa_sink_info *info, int eol, void *self)
{
    auto *source = static_cast<PulseDeviceSource *>(self);
    if (eol == 0 && info)
        source->m_reading = deviceOf(*info);
    else
        source->post(source->m_reading); // none when the sink could not be read
}

void PulseDeviceSource::post(const AudioRouteDevice &device)
{
    // Reporting a real device clears this, so the next loss is told again.
    m_toldNone = device == AudioRouteDevice::none();
    // Queued, so the callback runs on the application's thread without the loop's lock and may
    // call retryNow(). It carries its own copies and looks at m_alive before calling, as the
    // source may be gone by then.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [alive = std::weak_ptr<bool>(m_alive), changed = m_changed, device] {
            if (alive.lock() && changed)
                changed(device);
        },
        Qt::QueuedConnection);
}

} // namespace Tavelune
