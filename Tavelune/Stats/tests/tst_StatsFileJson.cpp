/*
 * Pins down how a database is read from JSON and what its written text looks like. Reading is
 * lenient inside a JSON object: a bad version falls back to 1, unusable sessions are dropped and
 * counted, and projects are repaired. Text that is not a complete, valid object fails as a whole.
 * Most tests build input from sessionJson or a similar helper and inspect the result of
 * StatsFile::decode; the others pass a StatsFile through encode and back.
 */
#include "StatsFixtures.h"

#include "Tavelune/Stats/StatsJson.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Tavelune;
using namespace StatsFixtures;

namespace {

// Gives a valid session, less the member named in drop and with the raw text of override added
// before the closing brace. An overridden key then stands in the text twice, and the rows count on
// the later one taking effect. Raw text also keeps spellings such as 1e30 or \/ that a QJsonObject
// would not preserve.
QByteArray sessionJson(const QByteArray &override = {}, const QByteArray &drop = {})
{
    QJsonObject o{{"id", "00000000-0000-4000-8000-000000000001"},
                  {"type", "focus"},
                  {"startedAt", "2024-03-05T10:00:00Z"},
                  {"lastSeenAt", "2024-03-05T10:25:00Z"},
                  {"updatedAt", "2024-03-05T10:25:00Z"},
                  {"plannedDurationSec", 1500},
                  {"status", "completed"},
                  {"localDateKey", "2024-03-05"},
                  {"timezone", "Europe/Berlin"},
                  {"legacy", false}};
    if (!drop.isEmpty())
        o.remove(QString::fromLatin1(drop));
    QByteArray text = QJsonDocument(o).toJson(QJsonDocument::Compact);
    if (!override.isEmpty())
        text = text.left(text.size() - 1) + "," + override + "}";
    return text;
}

} // namespace

class tst_StatsFileJson : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { qputenv("TZ", "UTC"); }
    void topLevel_data();
    void topLevel();
    void lenientSessions_data();
    void lenientSessions();
    void projectsAreNormalised();
    void writtenForm();
    void notJsonFails();
};

void tst_StatsFileJson::topLevel_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("version");
    QTest::addColumn<int>("sessions");
    QTest::addColumn<qint64>("dropped");
    // A missing version, one given as text, one with a fraction and one too large for 64 bits all
    // read as 1 without failing the file.
    QTest::newRow("empty object") << QByteArray("{}") << 1LL << 0 << 0LL;
    QTest::newRow("version as text") << QByteArray(R"({"schemaVersion":"2"})") << 1LL << 0 << 0LL;
    QTest::newRow("version with fraction") << QByteArray(R"({"schemaVersion":2.5})") << 1LL << 0 << 0LL;
    QTest::newRow("version 7") << QByteArray(R"({"schemaVersion":7})") << 7LL << 0 << 0LL;
    QTest::newRow("huge version") << QByteArray(R"({"schemaVersion":1e300})") << 1LL << 0 << 0LL;
    // A value that is no array yields no sessions and adds nothing to the dropped count, which is
    // about single elements.
    QTest::newRow("sessions not an array") << QByteArray(R"({"sessions":{"a":1}})") << 1LL << 0 << 0LL;
    // Five elements, one kept: the number 5, the session without a timezone, the unknown status
    // and the planned length of 90000 make four dropped.
    QTest::newRow("mixed sessions") << "{\"sessions\":[" + sessionJson() + ",5," + sessionJson({}, "timezone") + ","
            + sessionJson(R"("status":"finished")") + "," + sessionJson(R"("plannedDurationSec":90000)") + "]}"
                                    << 1LL << 1 << 4LL;
}

void tst_StatsFileJson::topLevel()
{
    QFETCH(QByteArray, json);
    const auto file = StatsFile::decode(json);
    // Decoding must succeed for all rows here; bad members show up in the numbers below.
    QVERIFY(file);
    QFETCH(qint64, version);
    QFETCH(int, sessions);
    QFETCH(qint64, dropped);
    QCOMPARE(file->schemaVersion, version);
    QCOMPARE(int(file->sessions.size()), sessions);
    QCOMPARE(file->droppedRecords, dropped);
}

void tst_StatsFileJson::lenientSessions_data()
{
    QTest::addColumn<QByteArray>("extra");
    QTest::addColumn<bool>("kept");
    QTest::newRow("plain") << QByteArray() << true;
    // A fraction of a second is refused even in an optional date, and costs the whole record.
    QTest::newRow("fractional date") << QByteArray(R"("endedAt":"2024-03-05T10:25:00.250Z")") << false;
    // Null counts as absent for the optional projectId, whereas null for the required legacy
    // further down drops the session.
    QTest::newRow("null project") << QByteArray(R"("projectId":null)") << true;
    QTest::newRow("lower-case id") << QByteArray(R"("projectId":"abcdef00-0000-4000-8000-000000000001")") << true;
    QTest::newRow("bad id") << QByteArray(R"("projectId":"not-a-uuid")") << false;
    QTest::newRow("null legacy") << QByteArray(R"("legacy":null)") << false;
    QTest::newRow("wrong type") << QByteArray(R"("plannedDurationSec":"1500")") << false;
    // The number is valid JSON but lies far beyond a 64-bit integer.
    QTest::newRow("huge number") << QByteArray(R"("activeDurationSec":1e30)") << false;
    // The escape is undone in reading, so the test can expect the plain zone name for each kept
    // row.
    QTest::newRow("escaped slash") << QByteArray(R"("timezone":"Europe\/Berlin")") << true;
}

void tst_StatsFileJson::lenientSessions()
{
    QFETCH(QByteArray, extra);
    const auto file = StatsFile::decode("{\"sessions\":[" + sessionJson(extra) + "]}");
    QVERIFY(file);
    QFETCH(bool, kept);
    QCOMPARE(file->sessions.size() == 1, kept);
    if (!file->sessions.empty()) {
        QVERIFY(!file->sessions[0].label);
        QCOMPARE(file->sessions[0].timezone, "Europe/Berlin");
    }
}

void tst_StatsFileJson::projectsAreNormalised()
{
    // The identifier comes from n, so leaving it out twice makes the first and last records copies
    // of project 1.
    auto projectJson = [](const QString &title, const char *updatedAt, qint64 sortOrder, int n = 1) {
        QJsonObject o{{"id", uuid(n).toString(QUuid::WithoutBraces)}, {"title", title},
                      {"createdAt", "2024-01-01T00:00:00Z"}, {"updatedAt", updatedAt},
                      {"sortOrder", sortOrder}};
        return QJsonDocument(o).toJson(QJsonDocument::Compact);
    };
    const QString hundred(100, u'x');
    // Four records become three. Project 1 keeps its first place but takes the 11:00 copy, trimmed
    // to "Deep". Three spaces or a lone zero-width space count as no title and become a dash, and
    // -2000000 is raised to -1000000.
    const QByteArray json = "{\"projects\":[" + projectJson(hundred, "2024-01-01T10:00:00Z", 5000000) + ","
        + projectJson("   ", "2024-01-01T00:00:00Z", -2000000, 2) + ","
        + projectJson(QString(QChar(0x200B)), "2024-01-01T00:00:00Z", 0, 3) + ","
        + projectJson("\n Deep  ", "2024-01-01T11:00:00Z", 0) + "]}";
    const auto file = StatsFile::decode(json);
    QVERIFY(file);
    // Repairs and merged duplicates are not counted as dropped.
    QCOMPARE(file->droppedRecords, 0);
    QCOMPARE(file->projects.size(), 3);
    QCOMPARE(file->projects[0].title, "Deep"); // the later copy, at the first copy's place
    QCOMPARE(file->projects[1].title, QString(QChar(0x2014)));
    QCOMPARE(file->projects[1].sortOrder, -1000000);
    QCOMPARE(file->projects[2].title, QString(QChar(0x2014)));

    // The same limits hold after a full round trip: 100 characters come back as 80, and 5000000 as
    // 1000000.
    StatsProject longTitle = project(9);
    longTitle.title = hundred;
    longTitle.sortOrder = 5000000;
    StatsFile f;
    f.projects = {longTitle};
    const auto back = StatsFile::decode(*f.encode());
    QCOMPARE(back->projects[0].title, QString(80, u'x'));
    QCOMPARE(back->projects[0].sortOrder, 1000000);
}

void tst_StatsFileJson::writtenForm()
{
    TimerSession s = session(1);
    s.endedAt.reset();
    s.activeDurationSec.reset();
    s.stopReason.reset();
    // The 750 ms must be cut off and not rounded, so the text below still says 10:00:00.
    s.startedAt = s.startedAt.addMSecs(750);
    StatsFile f;
    f.sessions = {s};
    const auto bytes = f.encode();
    QVERIFY(bytes);
    QVERIFY(bytes->contains("Europe\\/Berlin"));
    QVERIFY(bytes->contains("\"startedAt\" : \"2024-03-05T10:00:00Z\""));
    QVERIFY(bytes->contains("\"id\" : \"00000000-0000-4000-8000-000000000001\""));
    // Absent optionals are left out altogether, not written as null.
    QVERIFY(!bytes->contains("null"));
    // The small lists before the sessions, so that a text cut short keeps them.
    const qsizetype version = bytes->indexOf("\"schemaVersion\""), graves = bytes->indexOf("\"tombstones\""),
                    projects = bytes->indexOf("\"projects\""), sessions = bytes->indexOf("\"sessions\"");
    // indexOf gives -1 for a missing name. Requiring version to be at least 0 and each position to
    // exceed the one before proves that all four are present.
    QVERIFY(version >= 0 && version < graves && graves < projects && projects < sessions);
    QVERIFY(bytes->contains("\"tombstones\" : ["));
    const QJsonObject written = QJsonDocument::fromJson(*bytes).object()["sessions"].toArray()[0].toObject();
    // With the optionals cleared, these are the same ten members that sessionJson lists.
    QCOMPARE(written.size(), 10);

    const auto back = StatsFile::decode(*bytes);
    QVERIFY(back);
    QVERIFY(!(back->sessions[0] == s)); // the fraction is gone
    QCOMPARE(back->sessions[0].startedAt, StatsTime::truncatedToSecond(s.startedAt));
    // asReadBack must foresee what writing and reading do to the data, here the loss of the
    // fraction.
    QCOMPARE(*back, f.asReadBack());
}

// Here the whole decode fails. "[1,2]" is valid JSON but not an object, and in the last text the
// byte C3 opens a two-byte sequence that 28 cannot finish.
void tst_StatsFileJson::notJsonFails()
{
    QVERIFY(!StatsFile::decode(""));
    QVERIFY(!StatsFile::decode("{\"sessions\":[")); // truncated
    QVERIFY(!StatsFile::decode("[1,2]"));
    QVERIFY(!StatsFile::decode("{\"schemaVersion\":1,\"x\":\"\xC3\x28\"}")); // invalid UTF-8
}

QTEST_GUILESS_MAIN(tst_StatsFileJson)
#include "tst_StatsFileJson.moc"
