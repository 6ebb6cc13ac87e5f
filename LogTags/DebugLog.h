#pragma once

#include "LogTags/LogTag.h"

#include <QString>

#include <cstdint>
#include <utility>

// Developer log lines are written in development builds only. A translation
// unit may set DEBUGKIT_DEVELOPER_LOG itself before including this header.
#ifndef DEBUGKIT_DEVELOPER_LOG
#ifdef NDEBUG
#define DEBUGKIT_DEVELOPER_LOG 0
#else
#define DEBUGKIT_DEVELOPER_LOG 1
#endif
#endif

namespace DebugKit {

// Developer log calls and the millisecond timing helpers that go with them.
// The message is a closure so that release builds never build its text.
class DebugLog final
{
public:
    DebugLog() = delete;

    template <class Message> static void log(const LogTag &tag, Message &&message)
    {
#if DEBUGKIT_DEVELOPER_LOG
        write(tag, QString(std::forward<Message>(message)()));
#else
        (void)tag;
        (void)message;
#endif
    }

    // Seconds since the machine started, not counting time spent asleep.
    static double now();
    // The uptime in whole milliseconds modulo 100000: short stamps that wrap every 100 s.
    static std::int64_t millis()
    {
        return millis(now());
    }
    static std::int64_t millis(double uptime);
    // Whole milliseconds from an earlier now() reading to the present (or to `until`).
    static std::int64_t ms(double since)
    {
        return ms(since, now());
    }
    static std::int64_t ms(double since, double until);

    // Writes one developer line to the "tavelune.dev" logging category.
    static void write(const LogTag &tag, const QString &message);
};

template <class Message> void dlog(const LogTag &tag, Message &&message)
{
    DebugLog::log(tag, std::forward<Message>(message));
}

} // namespace DebugKit
