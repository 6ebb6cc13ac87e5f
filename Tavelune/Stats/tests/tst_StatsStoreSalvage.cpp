#include "StatsDiskHelpers.h"
#include "StatsFixtures.h"
#include "StatsTestClock.h"

#include "Tavelune/Stats/RawDeflate.h"
#include "Tavelune/Stats/StatsStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Tavelune;
using namespace StatsFixtures;
using namespace StatsDiskHelpers;

namespace {

// Where the records and lists of a database text stand: for each record its
// list, its identifier and its closing brace; for each list its closing bracket.
struct Layout
{
    struct Record
    {
        QByteArray list;
        QUuid id;
        qsizetype end = 0;
    };
    std::vector<Record> records;
    QHash<QByteArray, qsizetype> listStart; // the list's key
    QHash<QByteArray, qsizetype> listEnd;

    explicit Layout(const QByteArray &text)
    {
        int depth = 0;
        QByteArray key, list;
        qsizetype recordStart = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '"') {
                const qsizetype start = i;
                for (++i; text[i] != '"'; ++i)
                    if (text[i] == '\\')
                        ++i;
                if (depth == 1) {
                    key = text.mid(start + 1, i - start - 1);
                    listStart.insert(key, start);
                }
            } else if (c == '[' || c == '{') {
                if (++depth == 2)
                    list = key;
                else if (depth == 3)
                    recordStart = i;
            } else if (c == ']' || c == '}') {
                if (depth == 3) {
                    const QJsonObject record
                        = QJsonDocument::fromJson(text.mid(recordStart, i + 1 - recordStart)).object();
                    records.push_back({ list, QUuid(record.value("id").toString()), i });
                } else if (depth == 2) {
                    listEnd.insert(list, i);
                }
                --depth;
            }
        }
    }

    // The records of the list whose text lies whole before `at`.
    QSet<QUuid> readBefore(const QByteArray &list, qsizetype at) const
    {
        QSet<QUuid> ids;
        for (const Record &r : records)
            if (r.list == list && r.end < at)
                ids.insert(r.id);
        return ids;
    }
    bool closedBefore(const QByteArray &list, qsizetype at) const { return listEnd.value(list, at) < at; }
};

TimerSession sessionAt(int n, const QDateTime &start)
{
    TimerSession s = session(n);
    s.startedAt = start;
    s.endedAt = start.addSecs(300);
    s.lastSeenAt = *s.endedAt;
    s.updatedAt = *s.endedAt;
    s.plannedDurationSec = 300;
    s.activeDurationSec = 300;
    s.localDateKey = start.date().toString(Qt::ISODate);
    return s;
}

// A user's history as the store wrote it: 150 sessions on 4 March and 30 on
// the 5th, in two projects. The 5th's first save made the day's backup (the
// 150); since then 5 of the 150 and 2 of the 30 were deleted and one of the
// 150 was edited.
struct History
{
    QByteArray text; // "sessions.json"
    QByteArray backup; // "backups/sessions-2024-03-05.json.z"
    StatsFile file; // what the text holds
    StatsFile backedUp; // what the backup holds
    QSet<QUuid> deleted;
    QUuid edited;

    static History make(const QString &dir, const StatsTestClock &clock)
    {
        History h;
        StatsFile f;
        f.projects = { project(901), project(902, "2024-02-01T00:00:00Z") };
        for (int i = 0; i < 150; ++i) {
            f.sessions.push_back(sessionAt(1 + i, utc("2024-03-04T00:00:00Z").addSecs(i * 540)));
            if (i % 3)
                f.sessions.back().projectId = uuid(900 + i % 3);
        }
        clock.set(utc("2024-03-04T23:30:00Z"));
        auto store = StatsStore::make(dir, clock.clock());
        store->load();
        store->save(f);
        drain(*store);

        clock.set(utc("2024-03-05T18:00:00Z"));
        store = StatsStore::make(dir, clock.clock());
        f = store->load();
        for (int i = 0; i < 30; ++i)
            f.sessions.push_back(sessionAt(201 + i, utc("2024-03-05T00:00:00Z").addSecs(i * 1800)));
        store->save(f);
        drain(*store);

        for (int n : { 4, 41, 78, 111, 150, 206, 230 })
            h.deleted.insert(uuid(n));
        h.edited = uuid(61);
        QDateTime stamp = *clock.time;
        f.sessions.removeIf([&](const TimerSession &s) { return h.deleted.contains(s.id); });
        for (const QUuid &id : std::as_const(h.deleted))
            f.tombstones.push_back({ id, stamp = stamp.addSecs(1) });
        for (TimerSession &s : f.sessions)
            if (s.id == h.edited) {
                s.label = QStringLiteral("edited after the backup");
                s.updatedAt = stamp;
            }
        store->save(f);
        drain(*store);

        h.text = read(dir + "/sessions.json");
        h.backup = read(dir + "/backups/sessions-2024-03-05.json.z");
        h.file = *StatsFile::decode(h.text);
        QByteArray unpacked;
        RawDeflate::inflate(h.backup, 0, unpacked, 1 << 24);
        h.backedUp = *StatsFile::decode(unpacked);
        return h;
    }
};

QSet<QUuid> idsOf(const QList<TimerSession> &sessions)
{
    QSet<QUuid> ids;
    for (const TimerSession &s : sessions)
        ids.insert(s.id);
    return ids;
}

QSet<QUuid> range(int first, int last)
{
    QSet<QUuid> ids;
    for (int n = first; n <= last; ++n)
        ids.insert(uuid(n));
    return ids;
}

enum class Order { current, older };
enum class Damage { cut, zeroFilled };

} // namespace

// A damaged database at launch: what its readable part holds or proves is
// taken with the newest backup, whatever the damage.
class tst_StatsStoreSalvage : public QObject
{
    Q_OBJECT
    StatsTestClock m_clock;
    std::unique_ptr<QTemporaryDir> m_tmp;
    QString dir() const { return m_tmp->path() + "/db"; }
    QString db() const { return dir() + "/sessions.json"; }
    std::shared_ptr<StatsStore> makeStore() { return StatsStore::make(dir(), m_clock.clock()); }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cutHistoryKeepsDeletionsAndRecords_data();
    void cutHistoryKeepsDeletionsAndRecords();
    void restorePassesOverCopiesKeptForTheirShape_data();
    void restorePassesOverCopiesKeptForTheirShape();
    void listThatIsNoArrayIsDamage_data();
    void listThatIsNoArrayIsDamage();
};

void tst_StatsStoreSalvage::initTestCase()
{
    // Hundreds of launches on damaged files: their lines would bury the test's own.
    QLoggingCategory::setFilterRules(QStringLiteral("tavelune.stats=false"));
}

void tst_StatsStoreSalvage::cleanupTestCase()
{
    QLoggingCategory::setFilterRules(QString());
}

void tst_StatsStoreSalvage::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    m_clock.set(QDateTime(QDate(2024, 3, 5), QTime(10, 0), Qt::UTC));
    qputenv("TZ", "UTC");
}

void tst_StatsStoreSalvage::cutHistoryKeepsDeletionsAndRecords_data()
{
    QTest::addColumn<Order>("order");
    QTest::addColumn<Damage>("damage");
    QTest::newRow("as written, cut") << Order::current << Damage::cut;
    QTest::newRow("as written, zero bytes from the cut") << Order::current << Damage::zeroFilled;
    // Files written before the small lists went first: keys in sorted order.
    QTest::newRow("keys sorted, cut") << Order::older << Damage::cut;
    QTest::newRow("keys sorted, zero bytes from the cut") << Order::older << Damage::zeroFilled;
}

// The history cut every few hundred bytes and inside each list. A deletion
// stays deleted wherever the readable part proves it: its tombstone is read,
// or the start-ordered sessions read reach past the deleted session's start.
// Every session read whole is kept as it was read, the edit included; every
// session of the backup that was not deleted is kept; what the launch writes
// is what it loaded, and the damaged bytes are kept aside.
void tst_StatsStoreSalvage::cutHistoryKeepsDeletionsAndRecords()
{
    QFETCH(Order, order);
    QFETCH(Damage, damage);
    const History h = History::make(m_tmp->path() + "/history", m_clock);
    const QByteArray text = order == Order::current ? h.text : QJsonDocument::fromJson(h.text).toJson();
    const Layout layout(text);
    QCOMPARE(layout.records.size(), 173u + 2 + 7);

    QList<qsizetype> offsets;
    for (qsizetype at = 0; at < text.size(); at += 500)
        offsets.append(at);
    for (const char *list : { "tombstones", "projects", "sessions" })
        offsets.append((layout.listStart.value(list) + layout.listEnd.value(list)) / 2);
    offsets.append(layout.listStart.value("schemaVersion") + 4);
    offsets.append(text.size() - 2);

    QHash<QUuid, QDateTime> startOf;
    for (const TimerSession &s : h.backedUp.sessions)
        startOf.insert(s.id, s.startedAt);
    for (const qsizetype at : std::as_const(offsets)) {
        init();
        const QString where = QStringLiteral("at %1 of %2").arg(at).arg(text.size());
        QByteArray damaged = text.left(at);
        if (damage == Damage::zeroFilled)
            damaged += QByteArray(text.size() - at, '\0');
        write(dir() + "/backups/sessions-2024-03-05.json.z", h.backup);
        write(db(), damaged);
        m_clock.set(utc("2024-03-05T19:00:00Z"));
        const StatsFile loaded = makeStore()->load();
        QHash<QUuid, TimerSession> got;
        for (const TimerSession &s : loaded.sessions)
            got.insert(s.id, s);

        const QSet<QUuid> readSessions = layout.readBefore("sessions", at);
        const QSet<QUuid> readGraves = layout.readBefore("tombstones", at);
        QDateTime lastStartRead;
        for (const TimerSession &s : h.file.sessions)
            if (readSessions.contains(s.id) && !(s.startedAt <= lastStartRead))
                lastStartRead = s.startedAt;
        for (const QUuid &id : h.deleted) {
            const bool proven = readGraves.contains(id) || layout.closedBefore("sessions", at)
                || (startOf.contains(id) && lastStartRead.isValid() && startOf.value(id) < lastStartRead);
            QVERIFY2(!proven || !got.contains(id), qPrintable(where + " brings back " + id.toString()));
        }
        for (const TimerSession &s : h.backedUp.sessions)
            QVERIFY2(h.deleted.contains(s.id) || got.contains(s.id),
                qPrintable(where + " loses " + s.id.toString()));
        for (const TimerSession &s : h.file.sessions)
            if (readSessions.contains(s.id))
                QVERIFY2(got.value(s.id) == s, qPrintable(where + " changes " + s.id.toString()));
        QCOMPARE(loaded.projects.size(), 2);

        const auto onDisk = StatsFile::decode(read(db()));
        QVERIFY2(onDisk && idsOf(onDisk->sessions) == idsOf(loaded.sessions), qPrintable(where));
        const QStringList kept = QDir(dir()).entryList({ "sessions-corrupt-*" }, QDir::Files);
        QVERIFY2(kept.size() == 1 && read(dir() + u'/' + kept.first()) == damaged, qPrintable(where));
    }
}

void tst_StatsStoreSalvage::restorePassesOverCopiesKeptForTheirShape_data()
{
    QTest::addColumn<QByteArray>("odd");
    QTest::newRow("a key of no database") << QByteArray(R"({"sessions": [], "version": 2})");
    QTest::newRow("a list that is no array") << QByteArray(R"({"sessions": 5, "version": 2})");
}

// Today's backup holds 14 sessions; a text of another shape then stood at the
// database and was kept before a save wrote 18. A cut of that database later
// is restored from the day's backup, not from the copy kept for its shape.
void tst_StatsStoreSalvage::restorePassesOverCopiesKeptForTheirShape()
{
    QFETCH(QByteArray, odd);
    write(db(), *fileWith(14).encode());
    auto store = makeStore();
    store->load();
    store->save(fileWith(14));
    drain(*store);
    write(db(), odd);
    m_clock.advance(60'000);
    store->save(fileWith(18));
    drain(*store);
    QVERIFY(store->lastDatabaseWriteSucceeded());
    const QByteArray written = read(db());
    QCOMPARE(StatsFile::decode(written)->sessions.size(), 18);
    store.reset();

    const qsizetype at = written.size() / 2;
    write(db(), written.left(at));
    m_clock.advance(60'000);
    const QSet<QUuid> loaded = idsOf(makeStore()->load().sessions);
    QVERIFY(loaded.contains(range(1, 14)));
    QVERIFY(loaded.contains(Layout(written).readBefore("sessions", at)));
    QCOMPARE(idsOf(StatsFile::decode(read(db()))->sessions), loaded);
}

void tst_StatsStoreSalvage::listThatIsNoArrayIsDamage_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QSet<QUuid>>("sessions"); // what the launch holds
    // 16 sessions, two of them not backed up, given inside an object.
    QTest::newRow("sessions in an object") << R"({"projects": [], "schemaVersion": 1, "sessions": {"list": )"
            + sessionsArray(fileWith(16))
            + R"(}, "tombstones": []})" << range(1, 14);
    // Sessions 13 and 14 left out, and tombstones that cannot be read: as the
    // text is whole, nothing tells that this program wrote it in its order,
    // and the two are not taken as deleted.
    QTest::newRow("tombstones as a number") << R"({"projects": [], "schemaVersion": 1, "sessions": )"
            + sessionsArray(fileWith(12))
            + R"(, "tombstones": 5})" << range(1, 14);
}

// A database whose sessions or tombstones are no list is taken as damaged,
// whether it was there at launch or put there while the program runs: kept
// aside as it is, and the newest backup restored or merged in with what its
// readable part holds.
void tst_StatsStoreSalvage::listThatIsNoArrayIsDamage()
{
    QFETCH(QByteArray, text);
    QFETCH(QSet<QUuid>, sessions);
    for (const bool atLaunch : { true, false }) {
        init();
        const char *const when = atLaunch ? "at launch" : "while running";
        write(dir() + "/backups/sessions-2024-03-04.json.z", *RawDeflate::compress(*fileWith(14).encode()));
        if (atLaunch) {
            write(db(), text);
            QCOMPARE(idsOf(makeStore()->load().sessions), sessions);
        } else {
            write(db(), *fileWith(14).encode());
            auto store = makeStore();
            store->load();
            write(db(), text);
            store->save(fileWith(14));
            drain(*store);
            QVERIFY2(store->lastDatabaseWriteSucceeded(), when);
        }
        const auto onDisk = StatsFile::decode(read(db()));
        QVERIFY2(onDisk, when);
        QCOMPARE(idsOf(onDisk->sessions), sessions);
        QVERIFY2(onDisk->tombstones.isEmpty(), when);
        QCOMPARE(read(dir() + "/sessions-corrupt-1709632800.json"), text);
    }
}

QTEST_GUILESS_MAIN(tst_StatsStoreSalvage)
#include "tst_StatsStoreSalvage.moc"
