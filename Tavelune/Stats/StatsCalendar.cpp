#include "Tavelune/Stats/StatsCalendar.h"

namespace Tavelune {

QString StatsCalendar::dayKey(const QDateTime &date, const std::optional<QTimeZone> &zone)
{
    const QDate day = zone ? date.toTimeZone(*zone).date() : date.toLocalTime().date();
    if (!day.isValid())
        return QStringLiteral("0000-00-00");
    return QString::asprintf("%04d-%02d-%02d", day.year(), day.month(), day.day());
}

SessionsByDay groupSessionsByDay(const QList<TimerSession> &sessions)
{
    SessionsByDay byDay;
    for (const auto &s : sessions)
        byDay[s.localDateKey].push_back(s);
    return byDay;
}

} // namespace Tavelune
