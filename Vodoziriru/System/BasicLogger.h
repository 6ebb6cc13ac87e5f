#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <QStringList>
#include <QUrl>

#include <functional>

namespace Vodoziriru {

// The process-wide logging settings and the writer behind AppLogger. Every
// line goes to the "vodoziriru.log" category; with writeLogToFile on, lines
// are also appended, time-stamped, to the log file (created readable by its
// owner only). Error lines are framed by separator lines, which are also
// printed to standard output. Any thread may log.
class BasicLogger
{
public:
    using ErrorCallback = std::function<void(const QString &title, const Error &error)>;

    // Titles to log; empty means all.
    static QStringList logFilters();
    static void setLogFilters(const QStringList &titles);
    // Sees every logged error, filtered or not.
    static ErrorCallback onError();
    static void setOnError(ErrorCallback callback);
    static bool writeLogToFile();
    static void setWriteLogToFile(bool on);
    // "LogFile.txt" in the user's home folder unless set otherwise.
    static QUrl logFileUrl();
    static void setLogFileUrl(const QUrl &url);
    // The current local time as "HH:mm:ss.SSS".
    static QString timestamp();

    static void log(const QString &title, const QString &msg, bool thread = false);
    static void log(const QString &title, const Error &error, bool thread = false);
};

} // namespace Vodoziriru
