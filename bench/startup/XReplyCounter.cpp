#include "XReplyCounter.h"

#include <X11/Xlib.h>
#include <X11/extensions/record.h>

namespace {

// A reply the client was sent (or the recording's start or end, not counted); `closure` is the count.
void intercepted(XPointer closure, XRecordInterceptData *data)
{
    if (data->category == XRecordFromServer)
        ++*reinterpret_cast<qint64 *>(closure);
    XRecordFreeData(data);
}

// An X error (a window gone, a client spec refused) fails the counter, not the run.
bool s_failed = false;

int noteError(Display *, XErrorEvent *)
{
    s_failed = true;
    return 0;
}

} // namespace

std::unique_ptr<XReplyCounter> XReplyCounter::forWindow(unsigned long window)
{
    if (window == 0)
        return nullptr;
    std::unique_ptr<XReplyCounter> counter(new XReplyCounter);
    XSetErrorHandler(&noteError);
    s_failed = false;
    counter->m_control = XOpenDisplay(nullptr);
    counter->m_data = XOpenDisplay(nullptr);
    int major = 0, minor = 0;
    if (!counter->m_control || !counter->m_data || !XRecordQueryVersion(counter->m_control, &major, &minor))
        return nullptr;
    // Every reply, to core requests and to those of every extension.
    XRecordRange *range = XRecordAllocRange();
    if (!range)
        return nullptr;
    range->core_replies.first = 1;
    range->core_replies.last = 127;
    range->ext_replies.ext_major.first = 128;
    range->ext_replies.ext_major.last = 255;
    range->ext_replies.ext_minor.first = 0;
    range->ext_replies.ext_minor.last = 65535;
    XRecordClientSpec client = window; // the client that owns the window
    counter->m_context = XRecordCreateContext(counter->m_control, 0, &client, 1, &range, 1);
    XFree(range);
    XSync(counter->m_control, False);
    if (!counter->m_context || s_failed
        || !XRecordEnableContextAsync(counter->m_data, counter->m_context, &intercepted,
            reinterpret_cast<XPointer>(&counter->m_replies)))
        return nullptr;
    return counter;
}

XReplyCounter::~XReplyCounter()
{
    if (m_context && m_control) {
        XRecordDisableContext(m_control, m_context);
        XSync(m_control, False);
        if (m_data)
            XRecordProcessReplies(m_data);
        XRecordFreeContext(m_control, m_context);
    }
    if (m_data)
        XCloseDisplay(m_data);
    if (m_control)
        XCloseDisplay(m_control);
}

qint64 XReplyCounter::poll()
{
    XRecordProcessReplies(m_data);
    return m_replies;
}
