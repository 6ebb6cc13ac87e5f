#pragma once

// A statistics database as a long-time user has it, the same for every
// statistics benchmark: ten or more sessions a day ending yesterday, so a session
// recorded now sorts after all of them; labels, projects, cancelled and
// shortened sessions, several time zones and non-ASCII titles. Seeded, so
// every run measures the same data.
#include "Tavelune/Stats/StatsCalendar.h"
#include "Tavelune/Stats/StatsFile.h"

#include <QRandomGenerator>
#include <QTimeZone>

#include <algorithm>

namespace StatsBench {

constexpr int sessionCount = 100'000;

inline Tavelune::StatsFile generatedDatabase(int sessions = sessionCount)
{
    using namespace Tavelune;
    QRandomGenerator random(20240305);
    auto uuid = [&random] {
        QUuid id;
        id.data1 = random.generate();
        id.data2 = ushort(random.generate());
        id.data3 = ushort((random.generate() & 0x0FFF) | 0x4000);
        for (uchar &b : id.data4)
            b = uchar(random.generate());
        id.data4[0] = uchar((id.data4[0] & 0x3F) | 0x80);
        return id;
    };
    StatsFile f;
    // Ten sessions a day, more for the largest databases, so that every start
    // lies after 2000, where a stored session must start.
    const int perDay = std::max(10, (sessions + 8999) / 9000);
    const int spacing = std::min(1800, 15 * 3600 / perDay);
    const int days = (sessions + perDay - 1) / perDay;
    const QDate lastDay = QDate::currentDate().addDays(-1);
    const QDateTime origin(lastDay.addDays(-days + 1), QTime(0, 0), Qt::UTC);
    const QString titles[] = { QStringLiteral("Reading, notes"), QStringLiteral("Диплом"),
        QStringLiteral("Übungen"), QStringLiteral("日本語の勉強"), QStringLiteral("Side project \"Q\"") };
    for (int p = 0; p < 20; ++p) {
        StatsProject project;
        project.id = uuid();
        project.title = p < 5 ? titles[p] : QStringLiteral("Project %1").arg(p);
        project.colorHex = QStringLiteral("#3366CC");
        project.createdAt = origin.addDays(p);
        project.updatedAt = project.createdAt;
        project.sortOrder = p;
        if (p == 19)
            project.archivedAt = origin.addDays(400);
        f.projects.push_back(project);
    }
    const QString labels[] = { QStringLiteral("deep work"), QStringLiteral("чтение"), QStringLiteral("mails"),
        QStringLiteral("café ☕") };
    // Most sessions are recorded at home; travel moves some to other zones.
    const QString zones[] = { QStringLiteral("Europe/Berlin"), QStringLiteral("Europe/Berlin"),
        QStringLiteral("Europe/Berlin"), QStringLiteral("America/New_York"), QStringLiteral("Asia/Tokyo"),
        QStringLiteral("America/Sao_Paulo") };
    for (int i = 0; i < sessions; ++i) {
        TimerSession s;
        s.id = uuid();
        s.type = i % 2 ? SessionType::break_ : SessionType::work;
        const QTimeZone zone(zones[(i / 700) % 6].toLatin1());
        const QDateTime localStart(origin.date().addDays(i / perDay),
            QTime(8, 0).addSecs((i % perDay) * spacing + int(random.bounded(60))), zone);
        s.startedAt = localStart.toUTC();
        s.plannedDurationSec = s.type == SessionType::work ? 1500 : 300;
        const quint32 roll = random.bounded(100);
        s.status = roll < 80 ? SessionStatus::completed
            : roll < 92      ? SessionStatus::shortened
                             : SessionStatus::cancelled;
        s.activeDurationSec = s.status == SessionStatus::completed
            ? s.plannedDurationSec + qint64(random.bounded(30))
            : qint64(random.bounded(quint32(s.plannedDurationSec)));
        s.endedAt = s.startedAt.addSecs(*s.activeDurationSec);
        s.lastSeenAt = *s.endedAt;
        s.updatedAt = *s.endedAt;
        s.stopReason
            = s.status == SessionStatus::completed ? SessionStopReason::auto_ : SessionStopReason::manual;
        s.localDateKey = localStart.date().toString(Qt::ISODate);
        s.timezone = zones[(i / 700) % 6];
        if (i % 3 == 0)
            s.projectId = f.projects[size_t(random.bounded(20))].id;
        if (i % 7 == 0)
            s.label = labels[random.bounded(4)];
        f.sessions.push_back(std::move(s));
    }
    for (int t = 0; t < 200; ++t)
        f.tombstones.push_back({ uuid(), origin.addDays(t) });
    // In the order the store writes a file, as a user's file is: sorted by start.
    return f.merged(StatsFile {});
}

} // namespace StatsBench
