#pragma once

#include <QLoggingCategory>
#include <QMutex>
#include <QStringList>

// Collects the statistics store's log lines while it lives, from any thread.
class StatsTestLog
{
public:
    StatsTestLog()
    {
        take();
        m_previous = qInstallMessageHandler(&StatsTestLog::handle);
    }
    ~StatsTestLog() { qInstallMessageHandler(m_previous); }
    StatsTestLog(const StatsTestLog &) = delete;
    StatsTestLog &operator=(const StatsTestLog &) = delete;

    // The lines so far that hold `part`; the collection starts again.
    QStringList take(const QString &part = {})
    {
        QMutexLocker guard(&s_lock);
        QStringList matching;
        for (const QString &line : std::as_const(s_lines))
            if (line.contains(part))
                matching.append(line);
        s_lines.clear();
        return matching;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        if (!context.category || QLatin1String(context.category) != QLatin1String("tavelune.stats"))
            return;
        QMutexLocker guard(&s_lock);
        s_lines.append(message);
    }

    QtMessageHandler m_previous = nullptr;
    static inline QMutex s_lock;
    static inline QStringList s_lines;
};
