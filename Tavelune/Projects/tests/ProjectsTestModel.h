#pragma once

#include "Tavelune/Projects/ProjectsModel.h"
#include "Tavelune/Stats/tests/StatsFixtures.h"
#include "Tavelune/Stats/tests/StatsTestClock.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A statistics model over a temporary folder, seeded with a database and run
// on a settable clock, and a projects model over it whose settings writes are
// recorded instead of stored.
struct ProjectsTestModel
{
    QTemporaryDir dir;
    StatsTestClock clock;
    std::unique_ptr<Tavelune::Stats> stats;
    std::unique_ptr<Tavelune::ProjectsModel> model;
    QList<std::optional<QUuid>> savedCurrent;
    QStringList savedSlots;

    explicit ProjectsTestModel(const Tavelune::StatsFile &seed = {},
        const QString &slotText = QStringLiteral("last"), const std::optional<QUuid> &current = std::nullopt)
    {
        clock.set(StatsFixtures::utc("2024-03-05T10:00:00Z"));
        QFile file(dir.path() + QStringLiteral("/sessions.json"));
        if (file.open(QIODevice::WriteOnly))
            file.write(*seed.encode());
        file.close();
        stats = std::make_unique<Tavelune::Stats>(
            Tavelune::Stats::Environment { dir.path(), clock.clock(), {} });
        model = std::make_unique<Tavelune::ProjectsModel>(*stats,
            Tavelune::ProjectsModel::Settings { slotText, current,
                [this](const std::optional<QUuid> &id) { savedCurrent.push_back(id); },
                [this](const QString &text) { savedSlots.push_back(text); } });
    }

    ~ProjectsTestModel()
    {
        model.reset();
        stats.reset();
    }

    Tavelune::UndoManager &undo() { return stats->undoManager(); }

    // Ends the present turn of the main loop as far as the undo manager is
    // concerned: what is registered next is a separate undo step.
    void endEvent() { QCoreApplication::sendPostedEvents(&stats->undoManager(), QEvent::MetaCall); }

    Tavelune::StatsProject projectIn(const QUuid &id) const
    {
        const auto p = model->project(id);
        return p ? *p : Tavelune::StatsProject {};
    }

    std::optional<Tavelune::TimerSession> storedSession(const QUuid &id) const
    {
        for (const Tavelune::TimerSession &s : stats->file().sessions)
            if (s.id == id)
                return s;
        return std::nullopt;
    }

    QList<QUuid> projectIds() const
    {
        QList<QUuid> ids;
        for (const Tavelune::StatsProject &p : model->projects())
            ids.push_back(p.id);
        return ids;
    }

    // The database as written once the queued saves are done.
    Tavelune::StatsFile onDisk() const
    {
        (void)stats->store().io()->sync([] {});
        QFile file(stats->store().databasePath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return Tavelune::StatsFile::decode(file.readAll()).value_or(Tavelune::StatsFile {});
    }
};

// A project record with a colour and a sort order.
inline Tavelune::StatsProject coloredProject(
    int n, std::optional<qint64> sortOrder, const char *color = "#80BFFF")
{
    Tavelune::StatsProject p = StatsFixtures::project(n);
    p.colorHex = QString::fromLatin1(color);
    p.sortOrder = sortOrder;
    return p;
}
