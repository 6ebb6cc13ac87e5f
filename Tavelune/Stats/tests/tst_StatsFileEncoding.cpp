/*
 * Checks that StatsFile::encode gives byte for byte the text of a general JSON tree, and the same
 * error when a date is invalid. Each data row carries a function that alters a small sample
 * database; the test applies it, sends the result through treeEncode and encode, and compares the
 * two outcomes. The rows aim at absent and empty optionals, awkward strings, extreme integers, odd
 * dates and long random lists. Both encoders get the same object, so a row needs no expected text
 * of its own.
 */
#include "StatsFixtures.h"

#include "Tavelune/Stats/StatsJson.h"
#include "Vodoziriru/Extensions/JsonCoding.h"

#include <QRandomGenerator>
#include <QTest>
#include <QTimeZone>

#include <functional>
#include <limits>

using namespace Tavelune;
using namespace StatsFixtures;
using Vodoziriru::Result;
using namespace Qt::StringLiterals;

namespace {

// The database's text built the general way: a JSON tree of every record
// through toJson, then the tree's writer. StatsFile::encode writes the records
// straight as text and must give the same bytes and the same failures.
Result<QByteArray> treeEncode(const StatsFile &f)
{
    // The scope must be open before the first toJson call and stay open through the loops. It sets
    // the date form, and failures met inside toJson are collected there, since the calls below
    // hand back a value and no error.
    Vodoziriru::JsonCodingScope scope(Vodoziriru::JsonDateStrategy::iso8601);
    QJsonArray sessionArray, projectArray, tombstoneArray;
    for (const auto &s : f.sessions)
        sessionArray.append(toJson(s));
    for (const auto &p : f.projects)
        projectArray.append(toJson(p));
    for (const auto &t : f.tombstones)
        tombstoneArray.append(toJson(t));
    // An invalid date does not stop the loops above. It surfaces here, before any text is built.
    if (std::optional<Vodoziriru::Error> failure = scope.takeEncodingFailure())
        return std::unexpected(std::move(*failure));
    // The top level's members in the database's order, each laid out by the
    // tree's writer.
    const std::pair<QString, QJsonValue> members[]
        = { { u"schemaVersion"_s, f.schemaVersion }, { u"tombstones"_s, tombstoneArray },
              { u"projects"_s, projectArray }, { u"sessions"_s, sessionArray } };
    QByteArray text = "{";
    for (const auto &[key, value] : members) {
        // Each member is written as an object of its own to keep the order of the array. One
        // object holding all four would be sorted by key and start with projects. Sorting still
        // applies inside the records.
        Result<QByteArray> one = Vodoziriru::writeJson(
            QJsonObject { { key, value } }, { .prettyPrinted = true, .sortedKeys = true });
        if (!one)
            return one;
        // The writer wraps the member in "{\n" and "\n}", and mid cuts those two bytes from each
        // end: of 20 bytes, 16 remain. While text is just "{" its size is 1, so the first member
        // gets a newline alone and later ones a comma as well.
        text += (text.size() > 1 ? ",\n" : "\n") + one->mid(2, one->size() - 4);
    }
    return text + "\n}";
}

// Clears three optionals and counts on the fixture having no projectId or label, so that a row can
// switch on one field at a time.
TimerSession bare(int n)
{
    TimerSession s = session(n);
    s.endedAt.reset();
    s.activeDurationSec.reset();
    s.stopReason.reset();
    return s;
}

TimerSession full(int n)
{
    TimerSession s = session(n);
    s.projectId = uuid(900 + n);
    s.label = QStringLiteral("Label %1").arg(n);
    s.legacy = true;
    return s;
}

StatsProject fullProject(int n)
{
    StatsProject p = project(n);
    p.colorHex = QStringLiteral("#3366CC");
    p.archivedAt = utc("2024-06-01T08:30:00Z");
    p.sortOrder = n;
    return p;
}

// Texts that need every kind of care: escapes, slashes, unicode in both
// normal forms, characters beyond the basic plane and lone surrogates.
const QList<QString> &awkwardTexts()
{
    // The first two entries differ in being null and empty. Surrogates are joined on at run time
    // because a string literal may not name one by itself. One text ends on a high surrogate, so a
    // writer that looks ahead for the second half has to check for the end.
    static const QList<QString> texts {
        QString(),
        QStringLiteral(""),
        QStringLiteral("caf\u00e9"),
        QStringLiteral("cafe\u0301"),
        QStringLiteral("\U0001F600 focus \U0001F3AF"),
        QStringLiteral("\u96c6\u4e2d\u3057\u3066\u4f5c\u696d"),
        QStringLiteral("say \"hi\" \\ back\\slash"),
        QStringLiteral("a/b//c</script>"),
        QStringLiteral("\b\f\n\r\t\x01\x1f\x7f"),
        QString(QChar(u'\0')) + QStringLiteral("after nul"),
        QString(QChar(0xd83d)) + QStringLiteral(" lone high"),
        QStringLiteral("lone low ") + QString(QChar(0xde00)),
        QStringLiteral("reversed ") + QChar(0xde00) + QChar(0xd83d),
        QStringLiteral("high at end ") + QChar(0xd83d),
        QStringLiteral("\u00a0\u2028\u2029\ufeff\uffff"),
    };
    return texts;
}

// Every draw comes from one seeded generator, so a seed and a count give the same database on each
// run and a failing row can be repeated. Adding, removing or reordering a draw shifts the values
// after it.
StatsFile generated(quint32 seed, int count)
{
    QRandomGenerator random(seed);
    const QList<QString> &texts = awkwardTexts();
    auto pick = [&](const QList<QString> &from) { return from[random.bounded(int(from.size()))]; };
    auto chance = [&] { return random.bounded(2) == 0; };
    // Offsets below 1,000,000,000 seconds spread the dates from the last second of 1999 to
    // September 2031.
    const QDateTime origin = utc("1999-12-31T23:59:59Z");
    StatsFile f;
    for (int p = 0; p < 20; ++p) {
        StatsProject project = StatsFixtures::project(p);
        project.title = pick(texts);
        if (chance())
            project.colorHex = pick(texts);
        if (chance())
            project.archivedAt = origin.addSecs(random.bounded(1'000'000'000));
        // The draw runs from 0 to 2,000,000, so the shifted value runs from -1,000,000 to
        // 1,000,000, both ends included.
        if (chance())
            project.sortOrder = qint64(random.bounded(2'000'001)) - 1'000'000;
        f.projects.push_back(project);
    }
    for (int i = 0; i < count; ++i) {
        TimerSession s = bare(i);
        s.id = QUuid::createUuidV5(QUuid(), QString::number(i));
        s.type = chance() ? SessionType::work : SessionType::break_;
        // The milliseconds carry over into lastSeenAt and updatedAt, which are built from this
        // value by adding whole seconds.
        s.startedAt = origin.addSecs(random.bounded(1'000'000'000)).addMSecs(random.bounded(1000));
        s.lastSeenAt = s.startedAt.addSecs(random.bounded(4000));
        s.updatedAt = s.lastSeenAt;
        s.plannedDurationSec = qint64(random.bounded(200'000)) - 100'000;
        // The cast covers the values 0 to 3. A new enumerator would stay untested until the bound
        // here and the loop in the enumeration row grow with it.
        s.status = SessionStatus(random.bounded(4));
        s.localDateKey = chance() ? s.startedAt.date().toString(Qt::ISODate) : pick(texts);
        s.timezone = pick(texts);
        s.legacy = chance();
        if (chance())
            s.endedAt = s.lastSeenAt;
        // All 64 bits are random, so negative and very large values turn up as well.
        if (chance())
            s.activeDurationSec = qint64(random.generate64());
        if (chance())
            s.stopReason = SessionStopReason(random.bounded(4));
        if (chance())
            s.projectId = f.projects[random.bounded(20)].id;
        if (chance())
            // Later labels much longer than the first ones, past any estimate
            // taken from the start of the list.
            s.label = i < 16 ? pick(texts) : pick(texts).repeated(1 + random.bounded(200));
        f.sessions.push_back(s);
    }
    // Integer division gives 150 tombstones for 600 sessions and none for a count below 4. The
    // names run 0, -1, -2 and so on, so the first tombstone shares its identifier with session 0.
    for (int t = 0; t < count / 4; ++t)
        f.tombstones.push_back({ QUuid::createUuidV5(QUuid(), QString::number(-t)), origin.addDays(t) });
    return f;
}

using Change = std::function<void(StatsFile &)>;

// The rows index straight into this sample: session 0 is full and 1 is bare, project 0 is full and
// 1 is plain, and there is one tombstone. With another order or a shorter list they would alter
// the wrong record or reach past the end.
StatsFile oneOfEach()
{
    StatsFile f;
    f.sessions = { full(1), bare(2) };
    f.projects = { fullProject(1), project(2) };
    f.tombstones = { grave(3, "2024-04-01T00:00:00Z") };
    return f;
}

} // namespace

// Qt Test finds the rows of a test by name, so a slot and its _data partner must be renamed
// together.
class tst_StatsFileEncoding : public QObject
{
    Q_OBJECT
private slots:
    // Runs before the data functions. The row with a Qt::LocalTime date depends on a zone that has
    // a clock change on 27 October 2024.
    void initTestCase() { qputenv("TZ", "Europe/Berlin"); }
    void sameTextAsTree_data();
    void sameTextAsTree();
    void invalidDateFailsAsTree_data();
    void invalidDateFailsAsTree();
};

void tst_StatsFileEncoding::sameTextAsTree_data()
{
    QTest::addColumn<Change>("change");

    QTest::newRow("empty database") << Change([](StatsFile &f) { f = {}; });
    QTest::newRow("no projects or tombstones") << Change([](StatsFile &f) {
        f.projects.clear();
        f.tombstones.clear();
    });
    QTest::newRow("every optional present and absent") << Change([](StatsFile &) {});
    // Where the type allows, the optional is set to a zero or null value: 0, a null QUuid, a null
    // QString. A writer that tested the value and not the optional itself would take these for
    // absent.
    QTest::newRow("each optional alone") << Change([](StatsFile &f) {
        f.sessions.clear();
        for (int field = 0; field < 5; ++field) {
            TimerSession s = bare(10 + field);
            switch (field) {
            case 0:
                s.endedAt = s.lastSeenAt;
                break;
            case 1:
                s.activeDurationSec = 0;
                break;
            case 2:
                s.stopReason = SessionStopReason::appClosed;
                break;
            case 3:
                s.projectId = QUuid();
                break;
            default:
                s.label = QString();
            }
            f.sessions.push_back(s);
        }
        StatsProject sorted = project(5), archived = project(6), coloured = project(7);
        sorted.sortOrder = 0;
        archived.archivedAt = utc("2025-01-01T00:00:00Z");
        coloured.colorHex = QString();
        f.projects = { sorted, archived, coloured };
    });
    QTest::newRow("every enumeration case") << Change([](StatsFile &f) {
        f.sessions.clear();
        for (int i = 0; i < 4; ++i) {
            TimerSession s = full(i);
            s.type = i % 2 ? SessionType::break_ : SessionType::work;
            s.status = SessionStatus(i);
            s.stopReason = SessionStopReason(i);
            f.sessions.push_back(s);
        }
    });
    QTest::newRow("awkward texts") << Change([](StatsFile &f) {
        f.sessions.clear();
        f.projects.clear();
        int n = 0;
        for (const QString &text : awkwardTexts()) {
            // Raising n here keeps the identifiers distinct, and the project below reuses the same
            // number.
            TimerSession s = full(++n);
            s.label = text;
            s.timezone = text;
            s.localDateKey = text;
            f.sessions.push_back(s);
            StatsProject p = fullProject(n);
            p.title = text;
            p.colorHex = text;
            f.projects.push_back(p);
        }
    });
    QTest::newRow("extreme numbers") << Change([](StatsFile &f) {
        // The lowest value has no positive counterpart, so a writer that negates first and then
        // prints digits would overflow.
        constexpr qint64 lowest = std::numeric_limits<qint64>::min();
        constexpr qint64 highest = std::numeric_limits<qint64>::max();
        f.schemaVersion = lowest;
        f.sessions[0].plannedDurationSec = highest;
        f.sessions[0].activeDurationSec = lowest;
        f.sessions[1].plannedDurationSec = -1;
        // This is 2^53 + 1, which a double cannot hold: passed through one it would end in 992,
        // not 993.
        f.sessions[1].activeDurationSec = 9'007'199'254'740'993;
        f.projects[0].sortOrder = -1'000'000;
        f.projects[1].sortOrder = highest;
    });
    QTest::newRow("dates off whole seconds and out of UTC") << Change([](StatsFile &f) {
        TimerSession &s = f.sessions[0];
        s.startedAt = utc("2024-03-05T10:00:00.999Z");
        // The offset is minus nine and a half hours, so 12:30:01.5 here is 22:00:01.5 in UTC.
        s.endedAt = QDateTime(QDate(2024, 3, 5), QTime(12, 30, 1, 500), QTimeZone(-34200));
        // Berlin's clocks go back that night, so 02:30 occurs twice and both encoders must settle
        // on the same one.
        s.lastSeenAt = QDateTime(QDate(2024, 10, 27), QTime(2, 30), Qt::LocalTime);
        // This lies 999 ms before the epoch. Division towards zero would give second 0, in 1970,
        // while rounding down gives second -1 and stays in 1969.
        s.updatedAt = QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59, 1), QTimeZone::utc());
        // The years from here on do not fit the usual four digits without padding, a fifth digit
        // or a sign.
        f.projects[0].archivedAt = QDateTime(QDate(10000, 1, 1), QTime(0, 0), QTimeZone::utc());
        f.projects[1].createdAt = QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
        f.tombstones[0].deletedAt = QDateTime(QDate(-44, 3, 15), QTime(12, 0), QTimeZone::utc());
    });
    QTest::newRow("generated, short lists") << Change([](StatsFile &f) { f = generated(7, 40); });
    QTest::newRow("generated, long lists") << Change([](StatsFile &f) { f = generated(11, 600); });
}

void tst_StatsFileEncoding::sameTextAsTree()
{
    QFETCH(Change, change);
    StatsFile file = oneOfEach();
    change(file);

    const Result<QByteArray> expected = treeEncode(file);
    QVERIFY(expected);
    const Result<QByteArray> written = file.encode();
    QVERIFY(written);
    // The texts can be very long, so a mismatch is reported by its first differing byte with up to
    // 40 bytes before it. If one text is the start of the other, that byte is the shorter one's
    // length.
    if (*written != *expected) {
        qsizetype at = 0;
        while (at < written->size() && at < expected->size() && (*written)[at] == (*expected)[at])
            ++at;
        QFAIL(qPrintable(QStringLiteral("texts differ at byte %1: written \"%2\", expected \"%3\"")
                             .arg(at)
                             .arg(QString::fromUtf8(written->mid(std::max<qsizetype>(0, at - 40), 80)),
                                 QString::fromUtf8(expected->mid(std::max<qsizetype>(0, at - 40), 80)))));
    }
}

void tst_StatsFileEncoding::invalidDateFailsAsTree_data()
{
    QTest::addColumn<Change>("change");

    QTest::newRow("session start") << Change([](StatsFile &f) { f.sessions[1].startedAt = {}; });
    // The QDateTime must be spelled out for an optional field: assigning {} would clear it, and an
    // absent date is no failure.
    QTest::newRow("session end") << Change([](StatsFile &f) { f.sessions[0].endedAt = QDateTime(); });
    QTest::newRow("session last seen") << Change([](StatsFile &f) { f.sessions[0].lastSeenAt = {}; });
    QTest::newRow("session update") << Change([](StatsFile &f) { f.sessions[1].updatedAt = {}; });
    QTest::newRow("project archived") << Change([](StatsFile &f) { f.projects[0].archivedAt = QDateTime(); });
    QTest::newRow("project created") << Change([](StatsFile &f) { f.projects[1].createdAt = {}; });
    QTest::newRow("project updated") << Change([](StatsFile &f) { f.projects[0].updatedAt = {}; });
    QTest::newRow("tombstone") << Change([](StatsFile &f) { f.tombstones[0].deletedAt = {}; });
    // By session 150 much text has been written already, and encode must still return the error
    // and not the part it has.
    QTest::newRow("late in a long list") << Change([](StatsFile &f) {
        f = generated(3, 200);
        f.sessions[150].lastSeenAt = {};
    });
}

void tst_StatsFileEncoding::invalidDateFailsAsTree()
{
    QFETCH(Change, change);
    StatsFile file = oneOfEach();
    change(file);

    const Result<QByteArray> expected = treeEncode(file);
    QVERIFY(!expected);
    const Result<QByteArray> written = file.encode();
    QVERIFY(!written);
    QCOMPARE(written.error().domain(), expected.error().domain());
    QCOMPARE(written.error().code(), expected.error().code());
    QCOMPARE(written.error().userInfo(), expected.error().userInfo());
    // Comparing the two errors alone would also pass if both failed for some other shared reason.
    QVERIFY(Vodoziriru::encodingErrorKind(written.error()) == Vodoziriru::EncodingErrorKind::invalidValue);
}

QTEST_GUILESS_MAIN(tst_StatsFileEncoding)
#include "tst_StatsFileEncoding.moc"
