#pragma once

// A statistics database of about 27 years of heavy use (100,000 sessions,
// 20 projects, 200 tombstones), the same for every statistics benchmark.
#include "Tavelune/Stats/StatsCalendar.h"
#include "Tavelune/Stats/StatsFile.h"

namespace StatsBench {

constexpr int sessionCount = 100'000;

inline Tavelune::StatsFile generatedDatabase()
{
    using namespace Tavelune;
    StatsFile f;
    const QDateTime origin(QDate(1998, 1, 1), QTime(8, 0), Qt::UTC);
    for (int p = 0; p < 20; ++p) {
        StatsProject project;
        project.id = QUuid::createUuid();
        project.title = p == 3 ? QStringLiteral("Reading, notes") : QStringLiteral("Project %1").arg(p);
        project.colorHex = QStringLiteral("#3366CC");
        project.createdAt = origin.addDays(p);
        project.updatedAt = project.createdAt;
        project.sortOrder = p;
        f.projects.push_back(project);
    }
    // Most users record in one zone; some travel.
    const QString zones[] = { QStringLiteral("Europe/Berlin"), QStringLiteral("Europe/Berlin"),
        QStringLiteral("Europe/Berlin"), QStringLiteral("America/New_York") };
    const Vodoziriru::Calendar utc(QTimeZone::utc(), QLocale::c());
    for (int i = 0; i < sessionCount; ++i) {
        TimerSession s;
        s.id = QUuid::createUuid();
        s.type = i % 2 ? SessionType::break_ : SessionType::work;
        s.startedAt = origin.addDays(i / 10 + 800).addSecs((i % 10) * 1800);
        s.endedAt = s.startedAt.addSecs(1500);
        s.lastSeenAt = *s.endedAt;
        s.updatedAt = *s.endedAt;
        s.plannedDurationSec = 1500;
        s.activeDurationSec = 1489;
        s.status = SessionStatus::completed;
        s.stopReason = SessionStopReason::auto_;
        s.localDateKey = StatsCalendar::dayKey(s.startedAt, utc);
        s.timezone = zones[(i / 500) % 4];
        if (i % 3 == 0)
            s.projectId = f.projects[size_t(i % 20)].id;
        f.sessions.push_back(std::move(s));
    }
    for (int t = 0; t < 200; ++t)
        f.tombstones.push_back({ QUuid::createUuid(), origin.addDays(t) });
    return f;
}

} // namespace StatsBench
