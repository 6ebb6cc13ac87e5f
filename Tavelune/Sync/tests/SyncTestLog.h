/*
 * Swaps in a Qt message handler for the object's lifetime and gathers the sync category's
 * messages. The handler is a plain function without an instance, so the lines are static and a new
 * log starts by clearing them.
 */
#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

// Collects the sync log's lines while it lives.
class SyncTestLog
{
public:
    SyncTestLog()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&SyncTestLog::handle);
    }
    ~SyncTestLog() { qInstallMessageHandler(m_previous); }
    SyncTestLog(const SyncTestLog &) = delete;
    SyncTestLog &operator=(const SyncTestLog &) = delete;

    const QStringList &lines() const { return s_lines; }
    bool contains(const QString &part) const
    {
        for (const QString &line : s_lines) {
            if (line.contains(part))
                return true;
        }
        return false;
    }
    void clear() { s_lines.clear(); }

private:
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        // Messages of other categories are dropped, not passed to the previous handler.
        if (context.category && QLatin1String(context.category) == QLatin1String("tavelune.sync"))
            s_lines.append(message);
    }

    QtMessageHandler m_previous = nullptr;
    static inline QStringList s_lines;
};
