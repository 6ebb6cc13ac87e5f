/*
 * Builds complete records from a small number and a few time strings, so a test states only what
 * it depends on. Ids come from the number alone, so grave(3) names the same id as session(3).
 */
#pragma once

#include "Tavelune/Stats/StatsFile.h"
#include "Tavelune/Stats/StatsTime.h"

#include <QDateTime>
#include <QUuid>

// Small builders of statistics records for the tests.
namespace StatsFixtures {

inline QDateTime utc(const char *iso)
{
    // A text without an offset would be read as local time, so the literals end in Z.
    QDateTime t = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
    return t.toUTC();
}

inline QUuid uuid(int n)
{
    // Pads n to twelve decimal digits: 7 ends the id in 000000000007.
    return QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

inline Tavelune::TimerSession session(
    int n, const char *startedAt = "2024-03-05T10:00:00Z", const char *updatedAt = nullptr)
{
    Tavelune::TimerSession s;
    s.id = uuid(n);
    s.type = Tavelune::SessionType::work;
    s.startedAt = utc(startedAt);
    s.endedAt = s.startedAt.addSecs(1500);
    s.lastSeenAt = *s.endedAt;
    // Without an explicit time the record counts as last changed when it ended, 10:25 for the
    // default start.
    s.updatedAt = updatedAt ? utc(updatedAt) : *s.endedAt;
    s.plannedDurationSec = 1500;
    s.activeDurationSec = 1500;
    s.status = Tavelune::SessionStatus::completed;
    s.stopReason = Tavelune::SessionStopReason::auto_;
    // This is the UTC date of the start, whatever the time zone named below.
    s.localDateKey = s.startedAt.date().toString(Qt::ISODate);
    s.timezone = QStringLiteral("Europe/Berlin");
    return s;
}

inline Tavelune::StatsProject project(
    int n, const char *createdAt = "2024-01-01T00:00:00Z", const char *updatedAt = nullptr)
{
    Tavelune::StatsProject p;
    p.id = uuid(n);
    p.title = QStringLiteral("Project %1").arg(n);
    p.createdAt = utc(createdAt);
    p.updatedAt = updatedAt ? utc(updatedAt) : p.createdAt;
    return p;
}

inline Tavelune::SessionTombstone grave(int n, const char *deletedAt)
{
    return { uuid(n), utc(deletedAt) };
}

} // namespace StatsFixtures
