/*
 * Appends lines to one shared deque, dropping the oldest past the cap, and copies out its tail;
 * both happen under m_lock, while entry() only formats.
 */
#include "Tavelune/WhatsNew/DiagLog.h"

namespace Tavelune {

DiagLog &DiagLog::shared()
{
    static DiagLog instance;
    return instance;
}

QString DiagLog::entry(const QTime &time, const QString &tag, const QString &text)
{
    return time.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("  [") + tag + QStringLiteral("] ") + text;
}

void DiagLog::log(const QString &tag, const QString &text)
{
    QString line = entry(QTime::currentTime(), tag, text);
    std::lock_guard guard(m_lock);
    m_entries.push_back(std::move(line));
    while (m_entries.size() > maxEntries)
        m_entries.pop_front();
}

QStringList DiagLog::last(int count) const
{
    std::lock_guard guard(m_lock);
    // Clamped both ways: -5 gives 0, and 200 with 120 stored gives 120, so end() - n never passes
    // begin().
    const auto n = std::min<size_t>(std::max(count, 0), m_entries.size());
    QStringList lines;
    lines.reserve(qsizetype(n));
    for (auto it = m_entries.end() - qsizetype(n); it != m_entries.end(); ++it)
        lines << *it;
    return lines;
}

} // namespace Tavelune
