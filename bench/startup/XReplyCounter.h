#pragma once

#include <QtGlobal>

#include <memory>

struct _XDisplay;

// Counts the replies the X server sends to one client, the one that made a
// given window: each is a round trip of that client, which it may wait on.
// Uses the server's RECORD extension over two connections of its own; poll()
// takes in what has come since the last call.
class XReplyCounter
{
public:
    // None without an X server or its RECORD extension.
    static std::unique_ptr<XReplyCounter> forWindow(unsigned long window);
    ~XReplyCounter();
    XReplyCounter(const XReplyCounter &) = delete;
    XReplyCounter &operator=(const XReplyCounter &) = delete;

    // The replies counted since the counter was made.
    qint64 poll();

private:
    XReplyCounter() = default;

    _XDisplay *m_control = nullptr;
    _XDisplay *m_data = nullptr;
    unsigned long m_context = 0;
    qint64 m_replies = 0;
};
