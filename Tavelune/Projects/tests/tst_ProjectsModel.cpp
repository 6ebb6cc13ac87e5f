/*
 * Checks how the projects model orders, repairs, selects and saves projects on top of the
 * statistics model. Most tests seed a StatsFile, hand it to a ProjectsTestModel and compare the
 * resulting state and the recorded settings writes with expected values. Repair and the reading of
 * saved settings happen while that fixture is built, so a seed has to be complete before the
 * constructor call. The last test uses the process-wide instances, whose files and settings must
 * be in place before the first call of shared().
 */
#include "ProjectsTestModel.h"

#include "Tavelune/Timer/ConfigFile.h"

#include <QSignalSpy>
#include <QStandardPaths>

using namespace Tavelune;
using namespace StatsFixtures;

// Qt Test runs initTestCase first and then the other private slots on one object, so m_sharedDir
// exists for the whole run.
class tst_ProjectsModel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void displayOrder();
    void colourRepair();
    void reloadOfSameRecordsNotifiesNobody();
    void startupSettings();
    void setCurrentProject();
    void callbacksOnTheStatisticsModel();
    void sharedInstanceKeepsItsFieldsInTheSettingsRecord();

private:
    QTemporaryDir m_sharedDir; // outlives the shared statistics model's last write
};

void tst_ProjectsModel::initTestCase()
{
    // Set before the tests handle dates, so that local-time conversions give the same result on
    // machines in other zones.
    qputenv("TZ", "UTC");
}

void tst_ProjectsModel::displayOrder()
{
    StatsFile seed;
    StatsProject a = coloredProject(1, 2), b = coloredProject(2, std::nullopt), c = coloredProject(3, 1),
                 d = coloredProject(4, 1);
    c.archivedAt = utc("2024-02-01T00:00:00Z");
    // Same sort order as d: the earlier creation comes first, then the smaller id text.
    StatsProject e = coloredProject(5, 1, "#FF8080"), f = coloredProject(6, 1);
    e.createdAt = utc("2023-12-31T00:00:00Z");
    f.createdAt = e.createdAt;
    // The seed order differs from the expected one, with f ahead of e, so that keeping the file
    // order cannot pass.
    seed.projects = { a, b, c, d, f, e };
    ProjectsTestModel t(seed);
    // Sort order 1 comes first with e, f and d, then a with 2, then b, which has none. Last is c:
    // it is archived, which outweighs its sort order of 1.
    QCOMPARE(t.projectIds(), (QList<QUuid> { e.id, f.id, d.id, a.id, b.id, c.id }));
    QCOMPARE(t.model->activeProjects().size(), 5);
    QCOMPARE(
        t.model->usedColorHexes(), (QStringList { "#FF8080", "#80BFFF", "#80BFFF", "#80BFFF", "#80BFFF" }));
    QVERIFY(t.model->project(c.id)); // archived projects are found too
    QVERIFY(!t.model->project(uuid(99)));
}

void tst_ProjectsModel::colourRepair()
{
    StatsFile seed;
    StatsProject first = project(1), second = project(2), archived = project(3);
    first.sortOrder = 0;
    second.sortOrder = 1;
    second.updatedAt = utc("2024-03-05T10:00:00Z"); // stamped one second past
    archived.archivedAt = utc("2024-02-01T00:00:00Z");
    seed.projects = { second, archived, first };
    ProjectsTestModel t(seed);

    // Colours follow display order, not file order: first has sort order 0 and gets #FFCA80
    // although it stands last in the seed.
    QCOMPARE(t.projectIn(first.id).colorHex, "#FFCA80");
    QCOMPARE(t.projectIn(second.id).colorHex, "#A7FC8F");
    // The repair stamps 10:00:00. A changed record needs a later stamp than it had, so second,
    // which already carries that time, moves on to 10:00:01.
    QCOMPARE(t.projectIn(first.id).updatedAt, utc("2024-03-05T10:00:00Z"));
    QCOMPARE(t.projectIn(second.id).updatedAt, utc("2024-03-05T10:00:01Z"));
    QVERIFY(!t.projectIn(archived.id).colorHex);
    QCOMPARE(t.projectIn(archived.id).updatedAt, archived.updatedAt);
    // The repair has to reach the file too, without dropping the archived record it left alone.
    const StatsFile written = t.onDisk();
    QCOMPARE(written.projects.size(), 3);
    for (const StatsProject &p : written.projects)
        QCOMPARE(p, t.projectIn(p.id));
    // The repair is not a user's action, so it must leave nothing to undo.
    QVERIFY(!t.undo().canUndo());
}

void tst_ProjectsModel::reloadOfSameRecordsNotifiesNobody()
{
    StatsFile seed;
    seed.projects = { coloredProject(1, 0) };
    ProjectsTestModel t(seed);
    // Both spies are attached after construction, so changes made at start-up are not counted.
    QSignalSpy changed(t.model.get(), &Vodoziriru::ObservableObject::objectWillChange);
    QSignalSpy projectsChanged(t.model.get(), &ProjectsModel::projectsChanged);
    t.model->reload();
    QCOMPARE(changed.count(), 0);
    t.model->rename(uuid(1), QStringLiteral("Renamed"));
    // This spy has counted since before the reload, so a total of one shows that the reload stayed
    // silent and that a real change is announced once.
    QCOMPARE(projectsChanged.count(), 1);
}

void tst_ProjectsModel::startupSettings()
{
    // Each block below builds a fresh model from this seed. The second and third constructor
    // arguments are the saved slot text and the saved current project.
    StatsFile seed;
    StatsProject active = coloredProject(1, 0), archived = coloredProject(2, 1);
    archived.archivedAt = utc("2024-02-01T00:00:00Z");
    seed.projects = { active, archived };
    {
        ProjectsTestModel t(seed, QStringLiteral("first"), active.id);
        QCOMPARE(t.model->freeFlowSlot(), FreeFlowSlot::first());
        QCOMPARE(t.model->currentProjectId(), active.id);
        QVERIFY(t.savedCurrent.isEmpty()); // read, not written back
    }
    {
        // A slot naming a project that is gone stays as read.
        ProjectsTestModel t(seed, StatsTime::uuidText(uuid(42)).toLower(), archived.id);
        QCOMPARE(t.model->freeFlowSlot(), FreeFlowSlot::after(uuid(42)));
        QVERIFY(!t.model->currentProjectId());
        // An archived project cannot be current, so the saved choice is dropped and the empty
        // value is written back once.
        QCOMPARE(t.savedCurrent, (QList<std::optional<QUuid>> { std::nullopt }));
    }
    {
        ProjectsTestModel t(seed, QStringLiteral("nonsense"), uuid(42));
        // Text that is neither a known word nor an id falls back to the last slot.
        QCOMPARE(t.model->freeFlowSlot(), FreeFlowSlot::last());
        QVERIFY(!t.model->currentProjectId());
    }
}

void tst_ProjectsModel::setCurrentProject()
{
    StatsFile seed;
    StatsProject a = coloredProject(1, 0), archived = coloredProject(2, 1);
    archived.archivedAt = utc("2024-02-01T00:00:00Z");
    seed.projects = { a, archived };
    ProjectsTestModel t(seed);

    // New sessions are tagged with the current project.
    t.model->setCurrentProject(a.id, true);
    QCOMPARE(t.model->currentProjectId(), a.id);
    QCOMPARE(t.savedCurrent, (QList<std::optional<QUuid>> { a.id }));
    t.stats->beginSession(SessionType::work, 1500);
    // The id is kept because the session is looked up by it after it has finished.
    const QUuid running = t.stats->running()->id;
    QCOMPARE(t.stats->running()->projectId, a.id);

    // Refused: an archived or unknown project changes nothing, not even the re-tag.
    t.model->setCurrentProject(archived.id, true);
    t.model->setCurrentProject(uuid(99), true);
    QCOMPARE(t.model->currentProjectId(), a.id);
    QCOMPARE(t.stats->running()->projectId, a.id);
    QCOMPARE(t.savedCurrent.size(), 1);

    // Free Flow with the flag takes the running session's project away.
    t.model->setCurrentProject(std::nullopt, true);
    QVERIFY(!t.model->currentProjectId());
    QVERIFY(!t.stats->running()->projectId);

    // The flag false re-tags nothing; no flag re-tags the last finished session,
    // also when the current project does not change.
    t.clock.advance(1500'000);
    t.stats->finishRunningSession(1500, SessionStopReason::auto_);
    t.model->setCurrentProject(a.id, false);
    QVERIFY(!t.storedSession(running)->projectId);
    // Project a is already current here, so this call changes the session's tag and nothing else.
    t.model->setCurrentProject(a.id);
    QCOMPARE(t.storedSession(running)->projectId, a.id);
    // One write for each real change: a, then none, then a again. The repeated choice of a added
    // no fourth entry.
    QCOMPARE(t.savedCurrent, (QList<std::optional<QUuid>> { a.id, std::nullopt, a.id }));
}

void tst_ProjectsModel::callbacksOnTheStatisticsModel()
{
    ProjectsTestModel t;
    const auto created = t.model->createProject(QStringLiteral("Writing"));
    QVERIFY(created);
    t.model->setCurrentProject(created->id, true);
    QCOMPARE(t.stats->currentProjectProvider(), created->id);

    // Data merged in from elsewhere reaches the projects list.
    StatsFile external = t.stats->file();
    StatsProject arrived = coloredProject(7, 5);
    arrived.updatedAt = utc("2024-03-05T09:00:00Z");
    // Added to a copy of the present file, so the reload keeps the project created above.
    external.projects.push_back(arrived);
    t.stats->reloadIndexes(external);
    QVERIFY(t.model->project(arrived.id));

    // The callbacks do not keep the model alive.
    t.model.reset();
    QVERIFY(!t.stats->currentProjectProvider());
    // No check follows: the call has to return without reaching the destroyed model.
    t.stats->onDatabaseReloaded();
}

void tst_ProjectsModel::sharedInstanceKeepsItsFieldsInTheSettingsRecord()
{
    // Moves the standard paths to test locations, so that settings kept there do not overwrite the
    // user's own. It has to come before the first use of ConfigFile.
    QStandardPaths::setTestModeEnabled(true);
    StatsFile seed;
    seed.projects = { coloredProject(1, 0), coloredProject(2, 1) };
    QFile file(m_sharedDir.path() + QStringLiteral("/sessions.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(*seed.encode());
    // Closing flushes the buffered bytes, so the file is complete before the shared statistics
    // model is pointed at its folder.
    file.close();
    Stats::configureShared({ m_sharedDir.path(), StatsTestClock().clock(), {} });
    ConfigFile::setField(&ConfigFile::freeFlowChipSlot, QStringLiteral("first"));
    // Both fields are set before the first ProjectsModel::shared(), which takes them as its
    // starting state.
    ConfigFile::setField(&ConfigFile::currentProjectId, std::optional<QUuid>(uuid(2)));

    ProjectsModel &model = ProjectsModel::shared();
    QCOMPARE(&model, &ProjectsModel::shared());
    QCOMPARE(&model.stats(), &Stats::shared());
    QCOMPARE(model.projects().size(), 2);
    QCOMPARE(model.freeFlowSlot(), FreeFlowSlot::first());
    QCOMPARE(model.currentProjectId(), uuid(2));

    model.setFreeFlowSlot(FreeFlowSlot::after(uuid(1)));
    model.setCurrentProject(uuid(1), false);
    // A slot after a project is stored as that project's id text, the form that startupSettings()
    // reads back.
    QCOMPARE(ConfigFile::stored().freeFlowChipSlot, StatsTime::uuidText(uuid(1)));
    QCOMPARE(ConfigFile::stored().currentProjectId, uuid(1));
    model.archive(uuid(1));
    QVERIFY(!ConfigFile::stored().currentProjectId);
    QVERIFY(Stats::shared().store().io()->sync([] {}).has_value());
}

// This main creates a QCoreApplication and needs no display. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_ProjectsModel)
#include "tst_ProjectsModel.moc"
