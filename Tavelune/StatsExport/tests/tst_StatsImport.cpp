/*
 * Tests the import from the file on disk to the cleaned records. The first tests work with real
 * files, links and a pipe, and change a file between its check and its read; the others pass bytes
 * to decodeImport or values to normalizeImport directly. Time is fixed by importTime and the
 * current zone by initTestCase, so pulled-back dates and replaced zones have known results.
 * Expected log lines and alert keys are spelled out, so changing a text means changing it here
 * too.
 */
#include "Tavelune/Stats/tests/StatsFixtures.h"

#include "TestSupport/WriteFile.h"

#include "Tavelune/StatsExport/StatsExport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Tavelune;
using namespace StatsExport;
using namespace StatsFixtures;

using TestSupport::writeFile;

namespace {

// The `now` given to each import: a later date must come back as exactly this one, an earlier one
// unchanged.
const QDateTime importTime = utc("2025-04-01T12:00:00Z");

// Meant for files that encode, since the result is taken without a test.
QByteArray encoded(const StatsFile &file)
{
    return *file.encode();
}

// A file of `size` bytes without writing them.
void makeSparse(const QString &path, qint64 size)
{
    // ftruncate stretches the new file with zeros that need no disk blocks, so even the largest
    // case is quick. A failed check in here ends only this helper; the calling test goes on.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::ftruncate(fd, size), 0);
    ::close(fd);
}

// Gives nothing for a success and nothing for a system error, so a match with an ImportError also
// shows that the file was refused by a rule and not by a failed read.
std::optional<ImportError> refusal(const std::expected<ImportedDatabase, ImportFailure> &result)
{
    if (result)
        return std::nullopt;
    const auto *error = std::get_if<ImportError>(&result.error().reason);
    return error ? std::optional(*error) : std::nullopt;
}

} // namespace

// Qt Test calls initTestCase first and then the tests in the order of their declaration. A slot
// whose name ends in _data fills the table for the test of the same name, which runs once for each
// row.
class tst_StatsImport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }

    void fileChecks();
    void readsOnlyTheFileItChecked();
    void decodingErrors_data();
    void decodingErrors();
    void recordLimits();
    void skippedRecords();
    void sessionCleaning();
    void projectAndTombstoneCleaning_data();
    void projectAndTombstoneCleaning();
};

void tst_StatsImport::fileChecks()
{
    QTemporaryDir tmp;
    const QString exact = tmp.filePath("exact.json");
    // Exactly 67108864 bytes: a file as large as the limit still passes both the check and the
    // read.
    makeSparse(exact, maxImportBytes);
    {
        // The inner scope closes the file and frees its 64 MiB of bytes before the next case.
        auto file = ImportFile::open(exact);
        QVERIFY(file);
        QCOMPARE(checkImportFile(*file), maxImportBytes);
        auto bytes = readImportFile(*file);
        QVERIFY(bytes);
        QCOMPARE(bytes->size(), maxImportBytes);
        // Within the limit, but zeros are no database.
        QCOMPARE(decodeImport(*bytes, {}, importTime).error(), ImportError::notReadable());
    }

    const QString over = tmp.filePath("over.json");
    // A single byte more is refused by its size alone, before anything is read.
    makeSparse(over, maxImportBytes + 1);
    auto result = importFile(over, {}, importTime);
    QCOMPARE(refusal(result), ImportError::tooLarge(67108865));
    QCOMPARE(result.error().description(), "too large (67108865 bytes)");
    QCOMPARE(result.error().messageKey(), "stats_import_error_too_large");

    StatsFile one;
    one.sessions = { session(1) };
    const QString real = tmp.filePath("real.json");
    writeFile(real, encoded(one));
    // The link is followed, so the regular file behind it is what gets checked.
    QVERIFY(QFile::link(real, tmp.filePath("link.json")));
    auto linked = importFile(tmp.filePath("link.json"), {}, importTime);
    QVERIFY(linked);
    QCOMPARE(linked->file.sessions.size(), 1);

    // A directory can be opened for reading and is refused by the regular-file check. The missing
    // file and the dangling link below fail earlier, in open itself, and give the same error.
    QCOMPARE(refusal(importFile(tmp.path(), {}, importTime)), ImportError::notAFile());
    QCOMPARE(refusal(importFile(tmp.filePath("missing.json"), {}, importTime)), ImportError::notAFile());
    QVERIFY(QFile::link(tmp.filePath("missing.json"), tmp.filePath("dangling.json")));
    QCOMPARE(refusal(importFile(tmp.filePath("dangling.json"), {}, importTime)), ImportError::notAFile());
    // A pipe is refused without waiting for a writer.
    QCOMPARE(::mkfifo(QFile::encodeName(tmp.filePath("pipe")).constData(), 0600), 0);
    // The pipe opens at once because of O_NONBLOCK and then fails the regular-file check. Without
    // that flag the test would hang here.
    QCOMPARE(refusal(importFile(tmp.filePath("pipe"), {}, importTime)), ImportError::notAFile());
    QCOMPARE(ImportFailure { ImportError::notAFile() }.messageKey(), "stats_import_error_unreadable");
    // A system error shares its alert with a path that is no file; the log line is what tells them
    // apart.
    QCOMPARE(ImportFailure { Vodoziriru::Error::make(13, "denied") }.messageKey(),
        "stats_import_error_unreadable");
    QCOMPARE(ImportFailure { Vodoziriru::Error::make(13, "denied") }.description(), "denied");
}

void tst_StatsImport::readsOnlyTheFileItChecked()
{
    QTemporaryDir tmp;
    StatsFile one;
    one.sessions = { session(1) };
    const QString path = tmp.filePath("import.json");
    writeFile(path, encoded(one));

    // Swapped for another file after the check: the checked one is read.
    auto file = ImportFile::open(path);
    QVERIFY(file);
    QVERIFY(checkImportFile(*file));
    writeFile(tmp.filePath("other.json"), "other");
    // The rename puts another file under the path, while the open descriptor still refers to the
    // old one. Writing into the file instead would have changed what the descriptor reads.
    QVERIFY(::rename(QFile::encodeName(tmp.filePath("other.json")).constData(),
                QFile::encodeName(path).constData())
        == 0);
    QCOMPARE(*readImportFile(*file), encoded(one));

    // Grown past the limit after the check: the read stops one byte past it.
    auto grown = ImportFile::open(path);
    QVERIFY(grown);
    // The path now leads to the other file, with the five bytes of "other".
    QCOMPARE(checkImportFile(*grown), 5);
    // Changes the very file that is open, unlike the rename above: it grows to three times the
    // limit, and the read must stop at 67108865 bytes.
    QCOMPARE(::truncate(QFile::encodeName(path).constData(), 3 * maxImportBytes), 0);
    auto bytes = readImportFile(*grown);
    QVERIFY(bytes);
    QCOMPARE(bytes->size(), maxImportBytes + 1);
    // The one byte too many is enough for decodeImport to refuse the data by its size, before it
    // parses anything.
    QCOMPARE(decodeImport(*bytes, {}, importTime).error(), ImportError::tooLarge(maxImportBytes + 1));
}

void tst_StatsImport::decodingErrors_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("key");

    QTest::newRow("text") << QByteArray("hello, not json") << "not readable as a stats database"
                          << "stats_import_error_unreadable";
    // Valid JSON is not enough: with an array at the top it counts as unreadable, just like plain
    // text.
    QTest::newRow("array") << QByteArray("[]") << "not readable as a stats database"
                           << "stats_import_error_unreadable";
    // This row and the next hold no records either, which shows that the version is judged before
    // emptiness.
    QTest::newRow("schema 2") << QByteArray(
        R"({"schemaVersion":2,"sessions":[],"projects":[],"tombstones":[]})")
                              << "unsupported schemaVersion 2"
                              << "stats_import_error_schema";
    QTest::newRow("schema 0") << QByteArray(R"({"schemaVersion":0})") << "unsupported schemaVersion 0"
                              << "stats_import_error_schema";
    QTest::newRow("three empty lists")
        << QByteArray(R"({"schemaVersion":1,"sessions":[],"projects":[],"tombstones":[]})")
        << "empty (no sessions, projects or tombstones)"
        << "stats_import_error_empty";
    // The only record cannot be decoded and is dropped, and the other lists are absent. What
    // remains counts as empty, not as unreadable.
    QTest::newRow("only bad records") << QByteArray(R"({"schemaVersion":1,"sessions":[{"id":1}]})")
                                      << "empty (no sessions, projects or tombstones)"
                                      << "stats_import_error_empty";
    // A project beside a list that is no list: what the list held is unknown,
    // so nothing of the file is taken.
    StatsFile withProject;
    withProject.projects = { project(1) };
    for (const char *list : { "sessions", "tombstones" }) {
        QJsonObject object = QJsonDocument::fromJson(encoded(withProject)).object();
        // Replaces one list with an object that has a "0" key, which resembles a list but is none.
        // The rest stays as encoded, so the refusal can come only from this change.
        object[QLatin1String(list)] = QJsonObject { { QStringLiteral("0"), 1 } };
        QTest::addRow("%s not a list", list)
            << QJsonDocument(object).toJson() << "not readable as a stats database"
            << "stats_import_error_unreadable";
    }
}

void tst_StatsImport::decodingErrors()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, description);
    QFETCH(QString, key);
    // Default limits, far above these few records, so no count gets in the way.
    const auto result = decodeImport(json, {}, importTime);
    QVERIFY(!result);
    QCOMPARE(result.error().description(), description);
    QCOMPARE(result.error().messageKey(), key);
}

void tst_StatsImport::recordLimits()
{
    StatsFile file;
    for (int i = 0; i < 4; ++i) {
        // Four records of each kind, numbered from 1, 100 and 200, so that no tombstone names one
        // of the sessions.
        file.sessions.push_back(session(i + 1));
        file.projects.push_back(project(i + 100));
        file.tombstones.push_back(grave(i + 200, "2025-01-01T00:00:00Z"));
    }
    const QByteArray json = encoded(file);
    // Varies the three counts; the limits for labels and sort orders stay at their defaults.
    auto limited = [&](qint64 sessions, qint64 projects, qint64 tombstones) {
        return decodeImport(json, ImportLimits { sessions, projects, tombstones, 200, 1000000 }, importTime);
    };
    QVERIFY(limited(4, 4, 4)); // a count equal to the limit passes
    // All three kinds are over the limit, and the sessions, counted first, are the ones named.
    // Each case below raises one more limit to 4, which brings the next kind forward.
    const auto sessions = limited(3, 3, 3);
    QCOMPARE(sessions.error(), ImportError::tooManyRecords("sessions", 4));
    QCOMPARE(sessions.error().description(), "too many records (4 sessions)");
    QCOMPARE(sessions.error().messageKey(), "stats_import_error_too_many");
    QCOMPARE(limited(4, 3, 3).error(), ImportError::tooManyRecords("projects", 4));
    QCOMPARE(limited(4, 4, 3).error(), ImportError::tooManyRecords("tombstones", 4));
    QCOMPARE(
        ImportError::tooManyRecords("sessions", 50001).description(), "too many records (50001 sessions)");
    // Holds the defaults in place: a new value in ImportLimits has to be entered here as well.
    QCOMPARE(ImportLimits {}, (ImportLimits { 50000, 500, 50000, 200, 1000000 }));
}

void tst_StatsImport::skippedRecords()
{
    // Only a running session: not empty, but nothing is left of it.
    StatsFile running;
    running.sessions = { session(1) };
    // Running status alone is enough to be dropped; the end is removed as well so that the record
    // looks like a real running session.
    running.sessions[0].status = SessionStatus::running;
    running.sessions[0].endedAt.reset();
    auto imported = decodeImport(encoded(running), {}, importTime);
    QVERIFY(imported);
    QVERIFY(imported->file.sessions.isEmpty());
    QCOMPARE(imported->skippedRecords, 1);

    // Two records the decoding dropped, and a session that ends before it starts.
    StatsFile file;
    file.sessions = { session(1), session(2) };
    // One second is enough. This record decodes without trouble, so it is the cleaning that
    // removes it.
    file.sessions[1].endedAt = file.sessions[1].startedAt.addSecs(-1);
    // The broken records are added to the JSON because the types could not hold them: a session
    // with nothing but an id, and a project whose title is a number.
    QJsonObject top = QJsonDocument::fromJson(encoded(file)).object();
    QJsonArray sessions = top["sessions"].toArray();
    sessions.append(QJsonObject { { "id", "broken" } });
    top["sessions"] = sessions;
    top["projects"] = QJsonArray { QJsonObject { { "title", 5 } } };
    imported = decodeImport(QJsonDocument(top).toJson(), {}, importTime);
    QVERIFY(imported);
    QCOMPARE(imported->file.droppedRecords, 2);
    // Two dropped by the decoding plus one removed by the cleaning makes three; the file itself
    // still counts only its own two.
    QCOMPARE(imported->skippedRecords, 3);
    QCOMPARE(imported->file.sessions.size(), 1);
    QCOMPARE(imported->file.sessions[0].id, uuid(1));
}

void tst_StatsImport::sessionCleaning()
{
    const QString twoHundred = QString(200, u'a');
    // A man, a woman and a girl joined by zero-width joiners: five code points and eight UTF-16
    // units, but one visible character.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    StatsFile file;
    for (int i = 0; i < 7; ++i)
        file.sessions.push_back(session(i + 1, "2025-03-05T10:00:00Z"));
    // 250 characters, of which the 50 letters b must go; the next label has exactly 200 and must
    // stay whole.
    file.sessions[0].label = twoHundred + QString(50, u'b');
    file.sessions[1].label = twoHundred;
    // 199 letters and the family make 200 characters, so only the tail is cut. Counted in UTF-16
    // units the text would already be at 207 and the family would be torn apart.
    file.sessions[2].label = QString(199, u'a') + family + QStringLiteral("tail");
    file.sessions[3].updatedAt = utc("2030-01-01T00:00:00Z");
    file.sessions[3].lastSeenAt = utc("2030-01-01T00:00:00Z");
    file.sessions[4].timezone = QStringLiteral("Mars/Olympus");
    file.sessions[5].timezone = QStringLiteral("Asia/Tokyo");
    // Splitting this at the slashes gives an empty first part, so timeZoneNamed refuses it before
    // any lookup and the path is never opened.
    file.sessions[6].timezone = QStringLiteral("/dev/stdin");

    // Works on a copy, so `file` keeps the values from before the cleaning for the comparisons
    // below.
    auto [clean, removed] = normalizeImport(file, importTime, 200, 1000000);
    QCOMPARE(removed, 0);
    QCOMPARE(clean.sessions[0].label, twoHundred);
    QCOMPARE(clean.sessions[1].label, twoHundred);
    QCOMPARE(clean.sessions[2].label, QString(199, u'a') + family); // one character, several code points
    QCOMPARE(clean.sessions[3].updatedAt, importTime);
    QCOMPARE(clean.sessions[3].lastSeenAt, importTime);
    QCOMPARE(clean.sessions[0].updatedAt, file.sessions[0].updatedAt); // the past stays
    // Unknown names become the current zone, which initTestCase has set to Berlin; Asia/Tokyo
    // exists and stays.
    QCOMPARE(clean.sessions[4].timezone, "Europe/Berlin");
    QCOMPARE(clean.sessions[5].timezone, "Asia/Tokyo");
    QCOMPARE(clean.sessions[6].timezone, "Europe/Berlin");
}

void tst_StatsImport::projectAndTombstoneCleaning_data()
{
    QTest::addColumn<QString>("color"); // "-" for none
    QTest::addColumn<QString>("cleaned");
    // Blanks around the text and lower case are mended; the rows below have faults that cost the
    // project its colour.
    QTest::newRow("padded lower case") << " #ffca80\n"
                                       << "#FFCA80";
    QTest::newRow("short form") << "#FFF"
                                << "-";
    // Six characters, so the length already fails; the short form above has four.
    QTest::newRow("no hash") << "FFCA80"
                             << "-";
    // The length and the hash are right here, so this row reaches the digit test, where G fails.
    QTest::newRow("not hex") << "#FFCA8G"
                             << "-";
    QTest::newRow("absent") << "-"
                            << "-";
}

void tst_StatsImport::projectAndTombstoneCleaning()
{
    QFETCH(QString, color);
    QFETCH(QString, cleaned);
    StatsFile file;
    file.projects = { project(1), project(2), project(3) };
    // The dash is turned into a missing colour, since a text column has no value of its own for
    // that.
    file.projects[0].colorHex = color == u"-" ? std::nullopt : std::optional(color);
    // Beyond the limit on either side: 5000000 must become 1000000 and -2000000 must become
    // -1000000. The third project has no sort order and must not gain one.
    file.projects[0].sortOrder = 5000000;
    file.projects[1].sortOrder = -2000000;
    file.projects[0].createdAt = file.projects[0].updatedAt = utc("2031-01-01T00:00:00Z");
    file.projects[0].archivedAt = utc("2031-01-01T00:00:00Z");
    // An archive date in the past, set against the one from 2031 above: only the later one may
    // move. The two tombstones repeat the same pair.
    file.projects[2].archivedAt = utc("2024-06-01T00:00:00Z");
    file.tombstones = { grave(5, "2031-01-01T00:00:00Z"), grave(6, "2024-01-01T00:00:00Z") };

    auto [clean, removed] = normalizeImport(file, importTime, 200, 1000000);
    QCOMPARE(clean.projects[0].colorHex, cleaned == u"-" ? std::nullopt : std::optional(cleaned));
    QCOMPARE(clean.projects[0].sortOrder, 1000000);
    QCOMPARE(clean.projects[1].sortOrder, -1000000);
    QVERIFY(!clean.projects[2].sortOrder);
    QCOMPARE(clean.projects[0].createdAt, importTime);
    QCOMPARE(clean.projects[0].updatedAt, importTime);
    QCOMPARE(clean.projects[0].archivedAt, importTime);
    QCOMPARE(clean.projects[2].archivedAt, utc("2024-06-01T00:00:00Z"));
    // The cleaning has no rule for titles, so this one must come through as it was.
    QCOMPARE(clean.projects[0].title, file.projects[0].title);
    QCOMPARE(clean.tombstones[0].deletedAt, importTime);
    QCOMPARE(clean.tombstones[1].deletedAt, utc("2024-01-01T00:00:00Z"));
}

// Needs no window system, so the tests also run on a machine without a display.
QTEST_GUILESS_MAIN(tst_StatsImport)
#include "tst_StatsImport.moc"
