/*
 * Checks StatsFile::decode against a second decoder, built here on a parsed JSON document: for
 * each input both must fail with the same error, or give the same records, dropped count and
 * schema version. The inputs are a valid database with one field, key or top-level member altered,
 * or with its text damaged at random places. object() and database() assemble these texts, and
 * both data sets pass through the same comparing method. A last test checks that equal strings in
 * different records share their storage.
 */
#include "Tavelune/Stats/SanitizeTitle.h"
#include "Tavelune/Stats/StatsFile.h"
#include "Tavelune/Stats/StatsJson.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <random>
#include <utility>
#include <vector>

using namespace Tavelune;

namespace {

// The decoding through a parsed document and the keyed decoders, kept as the
// reference the database decoder must agree with.
template <class T, class Keep>
void referenceList(const QJsonValue &value, qsizetype &read, QList<T> &into, Keep keep)
{
    // A missing member, or one that is not an array, leaves read at 0 and the list empty, so it
    // adds nothing to the dropped count.
    if (!value.isArray())
        return;
    const QJsonArray array = value.toArray();
    read = array.size();
    for (const QJsonValue element : array) {
        T record {};
        using Vodoziriru::fromJson;
        // An element that does not convert, or that keep refuses, is skipped while read still
        // counts it. With five elements read and two kept, three are reported as dropped. keep may
        // also alter the record before it is stored.
        if (fromJson(element, record) && keep(record))
            into.push_back(std::move(record));
    }
}

Vodoziriru::Result<StatsFile> referenceDecode(const QByteArray &json)
{
    Vodoziriru::Result<QJsonValue> parsed = Vodoziriru::parseJson(json);
    // The parser's error is passed on as it is, because the comparison looks at its domain and
    // code.
    if (!parsed)
        return std::unexpected(std::move(parsed.error()));
    if (!parsed->isObject())
        return std::unexpected(
            Vodoziriru::typeMismatchError(Vodoziriru::jsonTypeName<QJsonObject>(), *parsed));
    const QJsonObject top = parsed->toObject();
    // The date strategy applies while this object lives, so it has to be in place before the lists
    // below are converted.
    Vodoziriru::JsonCodingScope scope(Vodoziriru::JsonDateStrategy::iso8601);
    StatsFile file;
    qint64 version = 1;
    using Vodoziriru::fromJson;
    // A missing or mistyped version falls back to 1 and does not fail the file. The return value
    // decides, so whatever a failed conversion left in version is not used.
    file.schemaVersion = fromJson(top.value(u"schemaVersion"), version) ? version : 1;
    qsizetype sessionsRead = 0, projectsRead = 0, tombstonesRead = 0;
    referenceList(top.value(u"sessions"), sessionsRead, file.sessions,
        [](const TimerSession &s) { return s.isSane(); });
    // Projects are repaired, not refused: a title that is blank after cleaning becomes a dash, and
    // a sort order of -5000000 is raised to -1000000. A project is therefore lost only if its
    // conversion fails.
    referenceList(top.value(u"projects"), projectsRead, file.projects, [](StatsProject &p) {
        const QString title = cleanTitle(p.title);
        p.title = title.isEmpty() ? QStringLiteral("\u2014") : title;
        if (p.sortOrder)
            p.sortOrder = std::clamp<qint64>(*p.sortOrder, -1'000'000, 1'000'000);
        return true;
    });
    // Taken before duplicates are joined, so that joined projects do not count as dropped. An
    // empty result from dedupeProjects leaves the list as it is.
    const qsizetype projectsKept = file.projects.size();
    if (auto unique = StatsFile::dedupeProjects(file.projects))
        file.projects = std::move(*unique);
    referenceList(top.value(u"tombstones"), tombstonesRead, file.tombstones,
        [](const SessionTombstone &) { return true; });
    file.droppedRecords = (sessionsRead - file.sessions.size()) + (projectsRead - projectsKept)
        + (tombstonesRead - file.tombstones.size());
    return file;
}

using Fields = std::vector<std::pair<QByteArray, QByteArray>>;

// Values are raw JSON text, quotes included, so a row can put in any token unchanged. The slash in
// the time zone is written escaped, which makes the decoder unescape at least one string in a
// plain record.
const Fields sessionFields {
    { "activeDurationSec", "1489" },
    { "endedAt", "\"2024-03-05T10:25:00Z\"" },
    { "id", "\"00000000-0000-4000-8000-000000000001\"" },
    { "label", "\"Deep work\"" },
    { "lastSeenAt", "\"2024-03-05T10:25:00Z\"" },
    { "legacy", "false" },
    { "localDateKey", "\"2024-03-05\"" },
    { "plannedDurationSec", "1500" },
    { "projectId", "\"00000000-0000-4000-8000-0000000000AA\"" },
    { "startedAt", "\"2024-03-05T10:00:00Z\"" },
    { "status", "\"completed\"" },
    { "stopReason", "\"auto\"" },
    { "timezone", "\"Europe\\/Berlin\"" },
    { "type", "\"focus\"" },
    { "updatedAt", "\"2024-03-05T10:25:00Z\"" },
};

// The optional members are filled in as well, so that leaving out or mistyping each of them makes
// a difference. The comma in the title must not be taken for a separator.
const Fields projectFields {
    { "archivedAt", "\"2024-02-01T00:00:00Z\"" },
    { "colorHex", "\"#3366CC\"" },
    { "createdAt", "\"2024-01-01T00:00:00Z\"" },
    { "id", "\"00000000-0000-4000-8000-000000000009\"" },
    { "sortOrder", "3" },
    { "title", "\"Reading, notes\"" },
    { "updatedAt", "\"2024-01-02T00:00:00Z\"" },
};

const Fields tombstoneFields {
    { "deletedAt", "\"2024-04-01T00:00:00Z\"" },
    { "id", "\"00000000-0000-4000-8000-000000000007\"" },
};

// The object with `key` given `value` (left out when the value is empty), and
// `extra` members appended as written.
QByteArray object(const Fields &fields, const QByteArray &key = {}, const QByteArray &value = {},
    const QByteArray &extra = {})
{
    QByteArray text = "{";
    for (const auto &[name, written] : fields) {
        // With the default empty key no name matches, so the fields are written as listed.
        const QByteArray &v = name == key ? value : written;
        // Empty means absent; a JSON null has to be passed as the text null.
        if (v.isEmpty())
            continue;
        // Tests what has been written so far, not the position, because the first field may be the
        // one left out.
        if (text.size() > 1)
            text += ",";
        text += "\"" + name + "\":" + v;
    }
    // Coming after the regular fields, a repeated key given here is the last occurrence in the
    // object.
    if (!extra.isEmpty())
        text += (text.size() > 1 ? "," : "") + extra;
    return text + "}";
}

// Each argument is the inside of an array: several objects joined by commas, or nothing. Leaving
// out the last two arguments gives one valid project and tombstone, while passing {} gives empty
// arrays.
QByteArray database(const QByteArray &sessions, const QByteArray &projects = object(projectFields),
    const QByteArray &tombstones = object(tombstoneFields))
{
    return "{\"projects\":[" + projects + "],\"schemaVersion\":1,\"sessions\":[" + sessions
        + "],\"tombstones\":[" + tombstones + "]}";
}

} // namespace

class tst_StatsFileDecoding : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first test, so conversions that use the local zone come out alike on
    // any machine.
    void initTestCase() { qputenv("TZ", "UTC"); }
    void agreesWithTheDocumentDecoding_data();
    void agreesWithTheDocumentDecoding();
    void agreesOnDamagedText_data();
    // QFETCH reads from the data set of the running test, so the shared body gets the damaged
    // texts here.
    void agreesOnDamagedText() { agreesWithTheDocumentDecoding(); }
    void repeatedTextsAreShared();
};

void tst_StatsFileDecoding::agreesWithTheDocumentDecoding_data()
{
    QTest::addColumn<QByteArray>("json");

    // Every field of every record missing, null, or of each other JSON type.
    const QByteArray others[]
        = { "", "null", "true", "0", "2.5", "\"\"", "\"x\"", "[]", "{}", "[1,{\"a\":null}]" };
    const std::pair<const char *, const Fields *> records[]
        = { { "session", &sessionFields }, { "project", &projectFields }, { "tombstone", &tombstoneFields } };
    // 15 session, 7 project and 2 tombstone fields with ten values each give 240 rows. Each row
    // alters one field, so a disagreement points straight to it.
    for (const auto &[kind, fields] : records) {
        for (const auto &field : *fields) {
            for (const QByteArray &value : others) {
                const QByteArray record = object(*fields, field.first, value);
                // kind is a C string, so it is compared by content through string_view. In the
                // project and tombstone rows a valid session stays in the file, to show that a bad
                // neighbour does not disturb it.
                const QByteArray json = kind == std::string_view("session") ? database(record)
                    : kind == std::string_view("project") ? database(object(sessionFields), record)
                                                          : database(object(sessionFields), {}, record);
                QTest::addRow("%s %s = %s", kind, field.first.constData(),
                    value.isEmpty() ? "(absent)" : value.constData())
                    << json;
            }
        }
    }

    // Values of the right type that the field may or may not take.
    const std::pair<QByteArray, QByteArray> values[] = {
        { "plannedDurationSec", "1500.0" },
        { "plannedDurationSec", "1.5e3" },
        { "plannedDurationSec", "1500.5" },
        { "plannedDurationSec", "-0" },
        { "plannedDurationSec", "1e30" },
        { "plannedDurationSec", "9223372036854775807" },
        { "plannedDurationSec", "-9223372036854775809" },
        { "plannedDurationSec", "90000" },
        { "activeDurationSec", "-5" },
        { "startedAt", "\"2024-03-05T10:00:00.250Z\"" },
        { "startedAt", "\"2024-03-05T10:00:00\"" },
        { "startedAt", "\"2024-03-05T12:00:00+02:00\"" },
        { "startedAt", "\"2024-03-05t10:00:00Z\"" },
        { "startedAt", "\"2024-02-30T10:00:00Z\"" },
        { "startedAt", "\"2024-03-05T24:00:00Z\"" },
        { "startedAt", "\"1999-03-05T10:00:00Z\"" },
        { "startedAt", "\"2024-03-05T10:00:00Z \"" },
        { "startedAt", "\"\\u0032024-03-05T10:00:00Z\"" },
        { "startedAt",
            "\"\xEF\xBC\x92"
            "024-03-05T10:00:00Z\"" },
        { "endedAt", "\"2024-03-05T10:25:00.000Z\"" },
        { "id", "\"abcdef00-0000-4000-8000-00000000000a\"" },
        { "id", "\"{00000000-0000-4000-8000-000000000001}\"" },
        { "id", "\"00000000-0000-4000-8000-00000000000g\"" },
        { "id", "\"00000000+0000-4000-8000-000000000001\"" },
        { "id", "\"00000000-0000-4000-8000-0000000000011\"" },
        { "id", "\"00000000-0000-4000-8000-00000000000\\u0031\"" },
        { "id", "\"00000000-0000-4000-8000-00000000000\xC3\xA9\"" },
        { "projectId", "\"not-a-uuid\"" },
        { "type", "\"break\"" },
        { "type", "\"Focus\"" },
        { "type", "\"work\"" },
        { "type", "\"fo\\u0063us\"" },
        { "status", "\"running\"" },
        { "status", "\"finished\"" },
        { "stopReason", "\"app_closed\"" },
        { "stopReason", "\"appClosed\"" },
        { "stopReason", "\"reset\"" },
        { "legacy", "true" },
        { "localDateKey", "\"2024-13-05\"" },
        { "localDateKey", "\"2019-03-05\"" },
        { "timezone", "\"Am\\u00e9rica\\/S\xC3\xA3o_Paulo\"" },
        { "label", "\"caf\\u00e9 \\ud83d\\ude00 \xF0\x9F\x98\x80\"" },
        { "label", "\"\\ud83d alone \\ude00\"" },
        { "label", "\"\xEF\xBB\xBFmarked\"" },
        { "label", "\"\\q\\U0041 \\\xA9\"" },
        { "label", "\"tab\there\\u0000\"" },
    };
    for (const auto &[key, value] : values)
        QTest::addRow("session %s = %s", key.constData(), value.constData())
            << database(object(sessionFields, key, value));
    QTest::newRow("project title of spaces") << database({}, object(projectFields, "title", "\" \\n \""));
    QTest::newRow("project title unicode")
        << database({}, object(projectFields, "title", "\"\\u00c9t\xC3\xA9 \\ud83d\\ude00 \xE2\x80\x8B\""));
    QTest::newRow("project sort order far out") << database({}, object(projectFields, "sortOrder", "-5e6"));
    // Three projects, the first two with the same identifier but different update times. This
    // exercises the joining of duplicates, which must not show up in the dropped count.
    QTest::newRow("projects repeated") << database({},
        object(projectFields) + "," + object(projectFields, "updatedAt", "\"2024-05-01T00:00:00Z\"") + ","
            + object(projectFields, "id", "\"00000000-0000-4000-8000-000000000010\""));

    // Keys: unknown, escaped, repeated (the last one counts, whatever came before).
    const QByteArray extras[] = {
        "\"note\":{\"deep\":[1,2,{\"x\":\"\\u00e9\"}]}",
        "\"\\u0069d\":\"00000000-0000-4000-8000-000000000002\"",
        "\"id\":\"bad\"",
        "\"plannedDurationSec\":null",
        "\"label\":null",
        "\"label\":5",
        "\"type\":\"break\",\"type\":\"focus\"",
        "\"\xC3\xA9\":1",
    };
    for (const QByteArray &extra : extras)
        QTest::addRow("session with %s", extra.constData()) << database(object(sessionFields, {}, {}, extra));
    // mid(1) cuts off the opening brace, so the bad id stands first and the valid one follows; the
    // rows above have it the other way round.
    QTest::newRow("repeated key mends a bad value")
        << database("{\"id\":\"bad\"," + object(sessionFields).mid(1));

    // The top level.
    const QByteArray good = object(sessionFields);
    // Repeated members check that the last one counts even if it is empty or of the wrong type.
    // The two last rows nest 1025 and 1024 levels deep, counting the outer object, so both
    // decoders must draw a depth limit at the same place.
    const QByteArray tops[] = {
        "{}",
        " \n{\"sessions\":[]}\n",
        "{\"sessions\":[" + good + ",5,null,[]," + good + "]}",
        "{\"sessions\":[" + good + "],\"sessions\":[]}",
        "{\"sessions\":[],\"sessions\":[" + good + "]}",
        "{\"sessions\":[" + good + "],\"sessions\":{}}",
        "{\"schemaVersion\":2.0}",
        "{\"schemaVersion\":7,\"schemaVersion\":\"7\"}",
        "{\"schemaVersion\":1e300}",
        "{\"schemaVersion\":-3}",
        "{\"schemaVersion\":null}",
        "{\"schema\\u0056ersion\":4}",
        "{\"sessions\":{\"a\":1},\"projects\":\"x\",\"tombstones\":7}",
        // Not JSON, or not an object.
        "",
        "   ",
        "[1,2]",
        "5",
        "\"text\"",
        "null",
        "{\"sessions\":[",
        "{\"sessions\":[" + good + "]} trailing",
        "{\"sessions\":[" + good + "],}",
        "{\"schemaVersion\":1e400}",
        "{\"schemaVersion\":1,\"x\":\"\xC3\x28\"}",
        "{\"sessions\":[{\"label\":\"\\u12\"}]}",
        "\xEF\xBB\xBF{}",
        "{\"a\":" + QByteArray(1024, '[') + QByteArray(1024, ']') + "}",
        "{\"a\":" + QByteArray(1023, '[') + QByteArray(1023, ']') + "}",
    };
    int n = 0;
    // The number keeps row names apart: the two deeply nested texts share their first 40 bytes.
    for (const QByteArray &top : tops)
        QTest::addRow("top %d: %s", ++n, top.left(40).constData()) << top;
}

// Success or failure has to match first, since the lists exist only on success. For errors the
// domain and code are compared, which leaves the wording free to differ.
void tst_StatsFileDecoding::agreesWithTheDocumentDecoding()
{
    QFETCH(QByteArray, json);
    const Vodoziriru::Result<StatsFile> expected = referenceDecode(json);
    const Vodoziriru::Result<StatsFile> decoded = StatsFile::decode(json);
    QCOMPARE(decoded.has_value(), expected.has_value());
    if (!expected) {
        QCOMPARE(decoded.error().domain(), expected.error().domain());
        QCOMPARE(decoded.error().code(), expected.error().code());
        return;
    }
    QCOMPARE(decoded->droppedRecords, expected->droppedRecords);
    QCOMPARE(decoded->schemaVersion, expected->schemaVersion);
    QCOMPARE(decoded->sessions, expected->sessions);
    QCOMPARE(decoded->projects, expected->projects);
    QCOMPARE(decoded->tombstones, expected->tombstones);
    // QDateTime equality compares the moment and not how it is expressed, so the comparison above
    // would not notice a start kept in local time or with an offset.
    for (const TimerSession &s : decoded->sessions)
        QCOMPARE(s.startedAt.timeSpec(), Qt::UTC);
}

// A small database with escapes and multi-byte text, damaged at seeded
// random places the way a torn write or a hostile import file might be: a
// byte replaced by one that matters to the grammar, a byte removed, the text
// cut short, or a piece of it repeated.
void tst_StatsFileDecoding::agreesOnDamagedText_data()
{
    QTest::addColumn<QByteArray>("json");
    // Holds escapes, a surrogate pair and raw characters of two and three bytes, so that damage
    // can land in the middle of any of them.
    const QByteArray base = database(object(sessionFields) + ","
            + object(sessionFields, "label", "\"caf\\u00e9 \\\\ \\ud83d\\ude00 \xE2\x82\xAC\""),
        object(projectFields, "title", "\"\xD0\x9A\xD0\xBD\xD0\xB8\xD0\xB3\xD0\xB8\""));
    static constexpr char significant[]
        = "\"\\{}[],:0-.eE+u/tfn \x00\x1F\x7F\x80\xBF\xC3\xE2\xED\xF0\xF8\xFF";
    // The fixed seed repeats the same sequence on each run, so a failing row can be run again by
    // its number.
    std::mt19937 random(20261217);
    // Gives a value from 0 to n - 1; n must not be 0.
    auto below = [&](qsizetype n) { return qsizetype(random() % quint32(n)); };
    // Taking the row modulo 4 gives each kind of damage 375 rows.
    for (int row = 0; row < 1500; ++row) {
        QByteArray text = base;
        const qsizetype at = below(text.size());
        switch (row % 4) {
        case 0:
            // The table contains a zero byte, so its length comes from sizeof, less one for the
            // terminator; strlen would stop too early.
            text[at] = significant[below(sizeof(significant) - 1)];
            break;
        case 1:
            text.remove(at, 1);
            break;
        case 2:
            // A position of 0 leaves an empty text, which both decoders have to refuse alike.
            text.truncate(at);
            break;
        default:
            // Copies 1 to 24 bytes from another random place; mid() takes fewer when the end of
            // the text is near.
            text.insert(at, text.mid(below(text.size()), 1 + below(24)));
            break;
        }
        QTest::addRow("damage %d", row) << text;
    }
}

// Equal values alone would not show sharing, so isSharedWith() checks that both records use one
// buffer. Databases repeat the same zone and day in many sessions, and separate copies would cost
// memory.
void tst_StatsFileDecoding::repeatedTextsAreShared()
{
    const QByteArray record = object(sessionFields);
    const auto file = StatsFile::decode(database(record + "," + record, {}, {}));
    QVERIFY(file);
    QCOMPARE(file->sessions.size(), 2);
    // The zone was written with an escaped slash, so sharing is shown to work for text that had to
    // be unescaped as well.
    QCOMPARE(file->sessions[0].timezone, u"Europe/Berlin");
    QVERIFY(file->sessions[0].timezone.isSharedWith(file->sessions[1].timezone));
    QVERIFY(file->sessions[0].localDateKey.isSharedWith(file->sessions[1].localDateKey));
}

// The Q_OBJECT class is defined in a source file, not a header, so its moc output has to be
// included after it.
QTEST_GUILESS_MAIN(tst_StatsFileDecoding)
#include "tst_StatsFileDecoding.moc"
