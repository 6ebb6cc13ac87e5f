#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <deque>
#include <mutex>

namespace Tavelune {

// The in-memory log of notable failures and recoveries that the diagnostic
// report shows: the newest 120 time-stamped, tagged lines, oldest first.
// Nothing is written to disk. Callable from any thread; writers log rare events
// only.
class DiagLog final
{
public:
    static constexpr int maxEntries = 120;

    static DiagLog &shared();

    void log(const QString &tag, const QString &text);

    // The newest `count` entries (all of them when there are fewer), oldest first.
    QStringList last(int count) const;

    // One entry as log() writes it for a call made at `time` (local wall clock).
    static QString entry(const QTime &time, const QString &tag, const QString &text);

private:
    DiagLog() = default;

    mutable std::mutex m_lock;
    std::deque<QString> m_entries;
};

} // namespace Tavelune
