/*
 * Reads the monotonic clock as seconds, cuts readings to whole milliseconds and writes tagged
 * lines.
 */
#include "LogTags/DebugLog.h"

#include <QLoggingCategory>

#include <time.h>

namespace DebugKit {

Q_LOGGING_CATEGORY(lcDev, "tavelune.dev")

double DebugLog::now()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

std::int64_t DebugLog::millis(double uptime)
{
    return std::int64_t(uptime * 1000.0) % 100000;
}

std::int64_t DebugLog::ms(double since, double until)
{
    return std::int64_t((until - since) * 1000.0);
}

void DebugLog::write(const LogTag &tag, const QString &message)
{
    // One arg() call fills both places, so a "%1" inside the message stays as written.
    qCDebug(lcDev).noquote() << QStringLiteral("[%1] %2").arg(tag.rawValue, message);
}

} // namespace DebugKit
