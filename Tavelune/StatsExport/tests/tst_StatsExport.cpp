/*
 * Tests the export: the file name, the CSV compared byte for byte and parsed by Python, and JSON
 * that must survive import, merge and a trip to disk. CsvFixture feeds both CSV tests, so a change
 * to it has to be carried into the expected texts of both. The current zone is fixed to
 * Europe/Berlin before the tests run, because file names and sessions of unknown zones are written
 * in it.
 */
#include "Tavelune/Stats/tests/StatsFixtures.h"
#include "Tavelune/Stats/tests/StatsTestClock.h"

#include "Platform/DispatchQueue.h"
#include "Tavelune/Stats/Stats.h"
#include "Tavelune/StatsExport/StatsExport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

using namespace Tavelune;
using namespace StatsFixtures;

namespace {

StatsProject titled(int n, const QString &title)
{
    StatsProject p = project(n);
    p.title = title;
    return p;
}

// Status, durations and the end come from session(): the expected rows show an end 25 minutes
// after the start, completed and stopped by auto.
TimerSession at(int n, const char *start, const char *zone, std::optional<int> project = {})
{
    TimerSession s = session(n, start);
    s.timezone = QString::fromUtf8(zone);
    if (project)
        s.projectId = uuid(*project);
    return s;
}

// Projects and sessions that exercise every column.
struct CsvFixture
{
    QList<StatsProject> projects;
    QList<TimerSession> sessions;

    CsvFixture()
    {
        // The titles cover the field rules: 102 and 106 start like a formula, 103 holds a comma
        // and a line break, 104 holds quotes, 105 needs apostrophe and quotes together. The second
        // 101 must lose to the first.
        projects = { titled(101, "Deep work"), titled(102, "=SUM(A1)"), titled(103, "a,b\nc"),
            titled(104, "say \"hi\""), titled(105, "=1,2"), titled(106, "-minus"), titled(101, "Shadowed") };
        // An archived project still gives its title to its sessions.
        projects[1].archivedAt = utc("2025-01-01T00:00:00Z");

        TimerSession paris = at(1, "2025-03-05T08:30:00Z", "Europe/Paris", 101);
        // 89 / 60 is 1.48, which the export rounds to 1.5.
        paris.activeDurationSec = 89;
        paris.localDateKey = "2025-03-04"; // stored keys are written as they stand
        TimerSession gmt = at(2, "2025-03-05T08:30:00Z", "GMT", 102);
        gmt.type = SessionType::break_;
        gmt.plannedDurationSec = 300;
        // A missing active time must give an empty cell, not 0.0.
        gmt.activeDurationSec.reset();
        gmt.status = SessionStatus::shortened;
        gmt.stopReason = SessionStopReason::manual;
        // Leaves as many cells empty as a session can: no end, no stop reason, and a project 999
        // that is not in the list. A planned time of zero is still written, as 0.0.
        TimerSession running = at(3, "2025-03-06T10:00:00Z", "Mars/Olympus", 999);
        running.endedAt.reset();
        running.stopReason.reset();
        running.status = SessionStatus::running;
        running.plannedDurationSec = 0;
        running.activeDurationSec = 600;
        running.legacy = true;
        // Deliberately out of order: the session that starts last comes first, and gmt stands
        // before paris with the same start, so the sort must be stable to keep them so.
        sessions = { running, gmt, paris, at(4, "2025-03-05T09:00:00Z", "../zoneinfo/Asia/Tokyo", 103),
            at(5, "2025-03-05T10:00:00Z", "=HYPERLINK(\"x\")", 104),
            at(6, "2025-03-05T11:00:00Z", "Europe/Berlin", 105),
            at(7, "2025-03-05T12:00:00Z", "Europe/Berlin", 106) };
    }
};

// The lists ordered by identifier, so that databases compare by content.
StatsFile byIdentifier(StatsFile file)
{
    auto byId = [](const auto &a, const auto &b) { return StatsTime::uuidTextLess(a.id, b.id); };
    std::sort(file.sessions.begin(), file.sessions.end(), byId);
    std::sort(file.projects.begin(), file.projects.end(), byId);
    std::sort(file.tombstones.begin(), file.tombstones.end(), byId);
    return file;
}

} // namespace

class tst_StatsExport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Done before any test asks for the current zone; tzset makes the C library take up the
        // new value.
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }

    void fileNames();
    void emptyCsv();
    void csvRows();
    void csvOpensInACsvReader();
    void jsonImportsBackUnchanged();
};

void tst_StatsExport::fileNames()
{
    // Berlin is one hour ahead of UTC in March, so 08:07:03 becomes 090703, leading zero included.
    const QDateTime date = utc("2025-03-05T08:07:03Z");
    QCOMPARE(
        StatsExport::fileName(StatsExport::Format::csv, date), "Tavelune-Statistics-2025-03-05-090703.csv");
    // With this default locale, a name formatted by locale could get Arabic digits; it must keep
    // ASCII ones. In July Berlin is two hours ahead, so 21:00 becomes 230000.
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    QCOMPARE(StatsExport::fileName(StatsExport::Format::json, utc("2025-07-05T21:00:00Z")),
        "Tavelune-Statistics-2025-07-05-230000.json");
    // The default locale belongs to the whole process, so it is put back for the tests that
    // follow.
    QLocale::setDefault(QLocale::c());
}

void tst_StatsExport::emptyCsv()
{
    // A project without sessions adds no row; only the byte-order mark and the heading remain.
    QCOMPARE(StatsExport::csvData({}, { titled(1, "unused") }),
        QByteArray(
            "\xEF\xBB\xBF"
            "date,start,end,type,planned_min,active_min,status,stop_reason,project,timezone,legacy\r\n"));
}

void tst_StatsExport::csvRows()
{
    const CsvFixture fx;
    const QByteArray csv = StatsExport::csvData(fx.sessions, fx.projects);
    // Comparing whole bytes also covers row order and line ends. In the Paris row, 08:30 UTC
    // becomes 09:30+01:00, while the date column shows the stored key 2025-03-04 and not the day
    // of the start.
    const QByteArray expected = QByteArray("\xEF\xBB\xBF")
        + "date,start,end,type,planned_min,active_min,status,stop_reason,project,timezone,legacy\r\n"
          // Equal starts keep the database's order.
          "2025-03-05,2025-03-05T08:30:00Z,2025-03-05T08:55:00Z,break,5.0,,shortened,manual,'=SUM(A1),GMT,"
          "false\r\n"
          "2025-03-04,2025-03-05T09:30:00+01:00,2025-03-05T09:55:00+01:00,focus,25.0,1.5,completed,auto,Deep "
          "work,"
          "Europe/Paris,false\r\n"
          // A zone name that would reach outside the zone database counts as unknown.
          "2025-03-05,2025-03-05T10:00:00+01:00,2025-03-05T10:25:00+01:00,focus,25.0,25.0,completed,auto,\"a,"
          "b\nc\","
          "../zoneinfo/Asia/Tokyo,false\r\n"
          // A time-zone text from an imported file gets the formula guard as well.
          "2025-03-05,2025-03-05T11:00:00+01:00,2025-03-05T11:25:00+01:00,focus,25.0,25.0,completed,auto,"
          "\"say \"\"hi\"\"\",\"'=HYPERLINK(\"\"x\"\")\",false\r\n"
          "2025-03-05,2025-03-05T12:00:00+01:00,2025-03-05T12:25:00+01:00,focus,25.0,25.0,completed,auto,\"'="
          "1,2\","
          "Europe/Berlin,false\r\n"
          "2025-03-05,2025-03-05T13:00:00+01:00,2025-03-05T13:25:00+01:00,focus,25.0,25.0,completed,auto,'-"
          "minus,"
          "Europe/Berlin,false\r\n"
          // Running, of a deleted project, in an unknown zone: shown in the current one.
          "2025-03-06,2025-03-06T11:00:00+01:00,,focus,0.0,10.0,running,,,Mars/Olympus,true\r\n";
    QCOMPARE(csv, expected);

    // Offsets west of UTC and offsets with minutes.
    const QByteArray zones = StatsExport::csvData(
        { at(8, "2025-03-05T08:30:00Z", "America/New_York"), at(9, "2025-03-05T09:00:00Z", "Asia/Kolkata") },
        {});
    // 08:30 less five hours is 03:30, and 09:00 plus five and a half hours is 14:30; the end is
    // shifted by the same offset.
    QVERIFY(zones.contains(",2025-03-05T03:30:00-05:00,2025-03-05T03:55:00-05:00,"));
    QVERIFY(zones.contains(",2025-03-05T14:30:00+05:30,2025-03-05T14:55:00+05:30,"));
}

void tst_StatsExport::csvOpensInACsvReader()
{
    const CsvFixture fx;
    QTemporaryDir tmp;
    const QString path = tmp.filePath("export.csv");
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(StatsExport::csvData(fx.sessions, fx.projects));
    // Closing writes out what is still buffered, which has to happen before Python opens the file.
    out.close();

    // newline='' leaves the line ends to the csv reader, and utf-8-sig removes the byte-order
    // mark, which would otherwise stick to the first heading.
    const QString script = QStringLiteral("import csv, json, sys\n"
                                          "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                                          "    print(json.dumps(list(csv.reader(f))))\n");
    QProcess python;
    python.start(QStringLiteral("python3"), { QStringLiteral("-c"), script, path });
    // Needs python3 on the path; when it cannot be started, the wait returns false and the test
    // fails with the process's error text.
    QVERIFY2(python.waitForFinished(60000), qPrintable(python.errorString()));
    QCOMPARE(python.exitCode(), 0);
    const QJsonArray rows = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    // One heading and seven sessions. Eleven cells in each row show that no comma or line break
    // inside a text has split it.
    QCOMPARE(rows.size(), 8);
    for (const QJsonValue row : rows)
        QCOMPARE(row.toArray().size(), 11);
    auto cell = [&](int row, int column) { return rows[row].toArray()[column].toString(); };
    QCOMPARE(cell(0, 0), "date");
    QCOMPARE(cell(0, 10), "legacy");
    // Parsing takes the quotes away but not the apostrophe, which is part of the value.
    QCOMPARE(cell(1, 8), "'=SUM(A1)");
    QCOMPARE(cell(3, 8), "a,b\nc");
    QCOMPARE(cell(4, 8), "say \"hi\"");
    QCOMPARE(cell(4, 9), "'=HYPERLINK(\"x\")");
    QCOMPARE(cell(5, 8), "'=1,2");
    QCOMPARE(cell(7, 2), "");
    QCOMPARE(cell(7, 9), "Mars/Olympus");
}

void tst_StatsExport::jsonImportsBackUnchanged()
{
    // Every value here must already be one the cleaning leaves alone: zones that exist, an
    // upper-case colour, a small sort order, no running session. Anything else would come back
    // changed or missing and fail the comparison.
    StatsFile original;
    original.projects = { titled(101, "Deep work"), titled(102, "Reading, notes") };
    original.projects[0].colorHex = "#FFCA80";
    original.projects[0].sortOrder = 3;
    original.projects[1].archivedAt = utc("2025-01-01T00:00:00Z");
    TimerSession labelled = at(1, "2025-03-05T08:30:00Z", "Europe/Paris", 101);
    // A woman, a zero-width joiner and a computer form one visible character; all three code
    // points have to survive.
    labelled.label = QStringLiteral("draft \U0001F469\u200D\U0001F4BB");
    TimerSession pause = at(2, "2025-03-05T09:00:00Z", "GMT");
    pause.type = SessionType::break_;
    pause.activeDurationSec.reset();
    pause.status = SessionStatus::cancelled;
    pause.stopReason = SessionStopReason::reset;
    original.sessions = { labelled, pause, at(3, "2025-03-06T10:00:00Z", "Europe/Berlin", 102) };
    original.tombstones = { grave(9, "2025-03-01T00:00:00Z") };

    auto json = StatsExport::jsonData(original);
    QVERIFY(json);
    QCOMPARE(*json, *original.encode());
    // The import time lies after the dates set above, so none of them is pulled back.
    auto imported = StatsExport::decodeImport(*json, {}, utc("2025-04-01T00:00:00Z"));
    QVERIFY(imported);
    QCOMPARE(imported->skippedRecords, 0);
    QCOMPARE(imported->file, original);

    QTemporaryDir tmp;
    StatsTestClock clock;
    clock.set(utc("2025-04-01T00:00:00Z"));
    // The model starts in an empty directory, so after the merge it should hold the original's
    // records and no others.
    Stats model(Stats::Environment { tmp.path(), clock.clock(), {} });
    QVERIFY(model.mergeExternal(imported->file, "import").changed);
    QCOMPARE(byIdentifier(model.file()), byIdentifier(original));
    // The file is read back only after this has succeeded, so that the comparison below sees what
    // reached the disk.
    QVERIFY(model.store().io()->sync([] {}).has_value());
    QCOMPARE(byIdentifier(*StatsFile::decode(*StatsFileIO::readAll(model.store().databasePath(), StatsStore::maxDatabaseBytes))),
        byIdentifier(original));
}

// Runs without a window system. The .moc file is included because the class with Q_OBJECT is
// declared in this source file.
QTEST_GUILESS_MAIN(tst_StatsExport)
#include "tst_StatsExport.moc"
