/*
 * Pins down the wording of the diagnostic report by feeding its functions fixed facts, a fixed
 * clock and temporary folders. format() is held against one complete report and then against
 * single lines. The other tests cover what supplies those lines: stats counts and file sizes,
 * ages, the removal of home folders, the computer model and the sync status. The time zone differs
 * between machines, so the line that names it is matched only in part.
 */
#include "Tavelune/WhatsNew/DiagLog.h"
#include "Tavelune/WhatsNew/DiagnosticReport.h"
#include "Tavelune/WhatsNew/SyncReportSource.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Tavelune;
namespace Report = Tavelune::DiagnosticReport;

namespace {

// In UTC, so the expected "+0000" holds in any time zone. Ages and file times are counted back
// from here.
const QDateTime now(QDate(2025, 3, 1), QTime(14, 3, 27), Qt::UTC);

// Makes missing folders on the way. A failing QVERIFY leaves only this helper: the test is marked
// as failed, but its caller goes on.
void writeFile(const QString &path, const QByteArray &bytes, const QDateTime &modified = {})
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Empties the buffer before the time is set; otherwise the write on closing would put the real
    // time back.
    file.flush();
    if (modified.isValid())
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

// Only the id is set; two calls with the same id make the duplicate that statsSection() needs.
StatsProject project(const QUuid &id)
{
    StatsProject p;
    p.id = id;
    return p;
}

// Each value differs from the base class default, so a reportLine() that passed over the overrides
// would show.
class FixedSync final : public SyncReportSource
{
public:
    QString statusLogText() const override { return QStringLiteral("idle"); }
    bool isEnabled() const override { return true; }
    bool containerPresent() const override { return true; }
};

} // namespace

class tst_DiagnosticReport : public QObject
{
    Q_OBJECT
private slots:
    void layout();
    void eventsAndLoFiNote();
    void statsSection();
    void statsSectionWithoutFiles();
    void ago_data();
    void ago();
    void anonymise_data();
    void anonymise();
    void computerModel();
    void syncLine();
};

void tst_DiagnosticReport::layout()
{
    // Fields not set here appear with their defaults, such as sleepPrevented=false and
    // lastErrorCode=none, and the empty event list as "(none recorded)".
    Report::Facts f;
    f.generated = now;
    f.appVersion = "1.5.1";
    f.appBuild = "153";
    f.osVersion = "Debian GNU/Linux 12 (bookworm)";
    f.architecture = "x86_64";
    f.computerModel = "ThinkPad X1";
    f.memoryGiB = 16;
    f.appState = "going";
    f.mode = "focus";
    f.minutesLeft = 7;
    f.secondsLeft = 5;
    f.workMinutes = 25;
    f.breakMinutes = 5;
    f.windowMode = "pinned";
    f.restoreTimerAfterQuit = true;
    f.soundEnd = 4;
    f.soundEndVolume = 0.45;
    // Counted from 0 but printed from 1: index 0 of 12 reads track=1/12.
    f.trackIndex = 0;
    f.trackCount = 12;
    f.activeTiles = 2;
    f.syncLine = "state=unavailable switch=off container=none";
    f.statsLines = QStringList { "s1", "s2", "s3", "s4" };
    f.perfLines = QStringList { "p1", "p2", "p3", "p4", "p5" };
    // Compared as a whole, blank lines included. The raw string stops right after "===", so the
    // report must not end in a line break.
    QCOMPARE(Report::format(f), QString(R"(=== Tavelune Diagnostic Report ===
Generated: 2025-03-01 14:03:27 +0000
App: Tavelune 1.5.1 (build 153)
OS: Debian GNU/Linux 12 (bookworm) (x86_64)
Computer: ThinkPad X1, 16 GB
Launch at login: false

--- Timer / restore / alarm ---
state=going mode=focus timeLeft=7m5s durations: work=25m break=5m
Window mode: pinned
restoreTimerAfterQuit=true runningSnapshotExists=false soundEnd=4 volume=0.45 sleepPrevented=false

--- LoFi ---
playing=false sounding=false webviewActivated=false muted=false track=1/12 lastErrorCode=none

--- Sounds ---
activeTiles=2 anySoundPlaying=false

--- Sync ---
state=unavailable switch=off container=none

--- Stats ---
s1
s2
s3
s4

--- CPU / memory ---
p1
p2
p3
p4
p5

--- Recent events (last 30) ---
(none recorded)
=== end ===)"));
}

void tst_DiagnosticReport::eventsAndLoFiNote()
{
    Report::Facts f;
    f.lofiActivated = true;
    f.lastPlaybackErrorCode = 150;
    f.events = QStringList { "e1", "e2" };
    const QString text = Report::format(f);
    // With LoFi activated and an error code set, the note follows the LoFi line directly;
    // layout(), which sets neither, expects no note.
    QVERIFY(text.contains("lastErrorCode=150\n(LoFi runs in a separate web engine process"));
    QVERIFY(text.endsWith("--- Recent events (last 30) ---\ne1\ne2\n=== end ==="));
}

void tst_DiagnosticReport::statsSection()
{
    QTemporaryDir dir;
    // 3000 / 1024 is 2.93, and the expected "2 KB" shows it is cut, not rounded.
    writeFile(dir.filePath("sessions.json"), QByteArray(3000, 'x'));
    const QString newest = dir.filePath("backups/b2.json"), older = dir.filePath("backups/b1.json");
    // 90 seconds before `now`, which the report gives as newest=1m ago.
    writeFile(newest, "{}", now.addSecs(-90));
    writeFile(older, "{}", now.addDays(-2));
    StatsFile file;
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid();
    // Three entries with two different ids: projects=3 (deduped 2).
    file.projects = { project(a), project(b), project(a) };
    TimerSession planned, planless;
    planned.projectId = a;
    // One session has a project and two have none, hence planless=2.
    file.sessions = { planned, planless, planless };
    // The 3 and the false come back as droppedAtLoad and lastWriteSucceeded.
    const QStringList lines = Report::statsSection({ file, 3, false, dir.path(), { newest, older }, now });
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], "schemaVersion=1 (current 1) droppedAtLoad=3 lastWriteSucceeded=false");
    QCOMPARE(lines[1], "sessions=3 projects=3 (deduped 2) planless=2");
    QCOMPARE(lines[2], "sessions.json=2 KB backups=2 newest=1m ago");
    QVERIFY2(lines[3].startsWith("dayCalendar=gregorian tz=") && lines[3].contains(" (system: gregorian tz="),
        qPrintable(lines[3]));
}

void tst_DiagnosticReport::statsSectionWithoutFiles()
{
    QTemporaryDir dir;
    StatsFile file;
    file.projects = { project(QUuid::createUuid()) };
    const QStringList lines = Report::statsSection({ file, 0, true, dir.path(), {}, now });
    // With no duplicate ids the "deduped" part is left out.
    QCOMPARE(lines[1], "sessions=0 projects=1 planless=0");
    QCOMPARE(lines[2], "sessions.json=? backups=0");
    // A listed backup that does not exist is still counted, but there is no age to give for it.
    const QStringList gone
        = Report::statsSection({ file, 0, true, dir.path(), { dir.filePath("gone.json") }, now });
    QCOMPARE(gone[2], "sessions.json=? backups=1");
}

void tst_DiagnosticReport::ago_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    // A time 5 seconds after `now` reads as 0s, not as a negative age.
    QTest::newRow("future") << qint64(-5) << "0s ago";
    QTest::newRow("59 s") << qint64(59) << "59s ago";
    // Units are cut, not rounded: 90 s is 1m, 3599 s is 59m, and two days and 5 s are 2d.
    QTest::newRow("90 s") << qint64(90) << "1m ago";
    QTest::newRow("3599 s") << qint64(3599) << "59m ago";
    QTest::newRow("1 h") << qint64(3600) << "1h ago";
    QTest::newRow("2 d") << qint64(2 * 86400 + 5) << "2d ago";
}

void tst_DiagnosticReport::ago()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(Report::ago(now.addSecs(-seconds), now), text);
}

void tst_DiagnosticReport::anonymise_data()
{
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("own home") << "/srv/people/ann"
                              << "at /srv/people/ann/x.json"
                              << "at ~/x.json";
    QTest::newRow("own home at the end") << "/srv/people/ann"
                                         << "home=/srv/people/ann"
                                         << "home=~";
    // The path starts with the home's text but the name goes on, so it is another folder; it lies
    // under neither /home nor /Users and stays.
    QTest::newRow("own home as a prefix of another") << "/srv/people/ann"
                                                     << "/srv/people/anna/x"
                                                     << "/srv/people/anna/x";
    // Folders of other users go too, with the whole name up to the next slash, dot included.
    QTest::newRow("other users") << "/"
                                 << "/home/xy.z/a.json and /Users/bob/Docs"
                                 << "~/a.json and ~/Docs";
    // White space ends a name as a slash does, and the tab itself is kept.
    QTest::newRow("followed by white space") << ""
                                             << "dir /home/ann\tnext"
                                             << "dir ~\tnext";
    QTest::newRow("no name") << ""
                             << "/Users/ and /Users//x and /home/"
                             << "/Users/ and /Users//x and /home/";
    // Replacing a home of "/" would put a "~" into every absolute path.
    QTest::newRow("root home is not replaced") << "/"
                                               << "/etc/x"
                                               << "/etc/x";
    // The home must be matched as literal text, since "+" and the parentheses mean something else
    // in a pattern. It must also go before the rule for other users, which would end the name at
    // the space and leave "~ (1)/f".
    QTest::newRow("regex characters in home") << "/home/a+b (1)"
                                              << "/home/a+b (1)/f"
                                              << "~/f";
}

void tst_DiagnosticReport::anonymise()
{
    QFETCH(QString, home);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(Report::anonymised(text, home), expected);
}

void tst_DiagnosticReport::computerModel()
{
    QTemporaryDir sys;
    QCOMPARE(Report::computerModel(sys.path()), QString());
    // A name of nothing but white space counts as unknown, just like the missing file above.
    writeFile(sys.filePath("class/dmi/id/product_name"), "  \n");
    QCOMPARE(Report::computerModel(sys.path()), QString());
    writeFile(sys.filePath("class/dmi/id/product_name"), "Latitude 7420\n");
    QCOMPARE(Report::computerModel(sys.path()), "Latitude 7420");

    // What is not known is left out of the line, and the line when nothing is.
    Report::Facts f;
    f.memoryGiB = 23;
    // The line breaks on both sides prove that the line holds nothing else, such as a stray comma
    // where the model is missing.
    QVERIFY(Report::format(f).contains("\nComputer: 23 GB\n"));
    f.computerModel = "Latitude 7420";
    f.memoryGiB = 0;
    QVERIFY(Report::format(f).contains("\nComputer: Latitude 7420\n"));
    f.computerModel.clear();
    QVERIFY(!Report::format(f).contains("Computer:"));
    QVERIFY(!Report::format(f).contains("?,"));
}

void tst_DiagnosticReport::syncLine()
{
    // Holds only while nothing in this process has called setShared(), so FixedSync is asked
    // directly below and not installed.
    QCOMPARE(SyncReportSource::shared().reportLine(), "state=unavailable switch=off container=none");
    QCOMPARE(FixedSync().reportLine(), "state=idle switch=on container=present");
}

QTEST_GUILESS_MAIN(tst_DiagnosticReport)
#include "tst_DiagnosticReport.moc"
