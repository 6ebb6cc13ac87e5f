/*
 * Checks how the playlist and the channel names are read from and written to the user defaults. A
 * test stores raw bytes, calls load(), and compares the streams returned, the bytes now stored and
 * the backup. A list in an older shape or with undecodable parts is backed up and rewritten,
 * whereas one in the current shape is left as it is. Channel names are also fetched from an HTTP
 * stub that holds its replies, which makes the number of parallel requests visible. The tests
 * share one defaults store, so its keys are removed before each of them.
 */
#include "LoFiPlayerKit/LoFiDefaults.h"
#include "LoFiPlayerKit/StreamsStore.h"
#include "LoFiTestEnvironment.h"
#include "TestSupport/HttpStub.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

using namespace LoFiPlayerKit;

namespace {

Platform::UserDefaults &defaults()
{
    return lofiDefaults();
}

// A missing key or unreadable JSON gives an empty array, so a comparison of sizes fails cleanly
// instead of crashing.
QJsonArray storedArray()
{
    return QJsonDocument::fromJson(defaults().data(StreamsStore::streamsKey).value_or(QByteArray())).array();
}

// Writes one record in the current format, complete with id, order and date. The video id fills
// both the title and the id field: "aaaaaaaaaaa" gets the title "T aaaaaaaaaaa".
QByteArray current(const char *id, const char *videoId, int order)
{
    return QStringLiteral(
        R"({"id":"%1","title":"T %2","videoId":"%2","pinned":false,"order":%3,"addedAt":10})")
        .arg(QLatin1String(id), QLatin1String(videoId))
        .arg(order)
        .toUtf8();
}

QStringList videoIdsOf(const std::vector<Stream> &streams)
{
    QStringList ids;
    for (const Stream &s : streams)
        ids << s.videoId;
    return ids;
}

QList<qint64> ordersOf(const std::vector<Stream> &streams)
{
    QList<qint64> list;
    for (const Stream &s : streams)
        list << s.order;
    return list;
}

// Written in upper case like the ids the store saves.
const char *idA = "00000000-0000-0000-0000-00000000000A";
const char *idB = "00000000-0000-0000-0000-00000000000B";
const char *idC = "00000000-0000-0000-0000-00000000000C";

} // namespace

class tst_StreamsStore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void freshInstall();
    void storedLists_data();
    void storedLists();
    void brokenRecordAmongGoodOnes();
    void invalidIdsAreDroppedNotRewritten();
    void saveRenumbers();
    void channelNamesCache();
    void fetchChannelNames();
};

void tst_StreamsStore::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

// The store persists between tests and between runs, so a list left behind would be loaded in
// place of the defaults.
void tst_StreamsStore::init()
{
    defaults().removeObject(StreamsStore::streamsKey);
    defaults().removeObject(StreamsStore::backupKey);
    defaults().removeObject(StreamsStore::channelNamesKey);
}

// With nothing stored, load() returns the 20 default streams and also saves them. The second
// load() gives equal streams, ids included, so the ids are not made anew each time. There was no
// earlier data, hence no backup.
void tst_StreamsStore::freshInstall()
{
    const auto streams = StreamsStore::load();
    QCOMPARE(streams.size(), size_t(20));
    QSet<QUuid> ids;
    for (size_t i = 0; i < streams.size(); ++i) {
        QCOMPARE(streams[i].order, qint64(i));
        QCOMPARE(streams[i].videoId, StreamsStore::defaultStreams()[i].videoId);
        QCOMPARE(streams[i].pinned, i == 0 || i == 1 || i == 3 || i == 4);
        QCOMPARE(streams[i].addedAt, streams[0].addedAt);
        ids.insert(streams[i].id);
    }
    QCOMPARE(ids.size(), 20);
    QCOMPARE(StreamsStore::load(), streams);
    QVERIFY(!defaults().contains(StreamsStore::backupKey));
}

// Each row holds the stored bytes and the expected ids, orders and pins. "rewritten" says whether
// load() must convert the list, which also means keeping a backup.
void tst_StreamsStore::storedLists_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QStringList>("videoIds");
    QTest::addColumn<QList<qint64>>("orders");
    QTest::addColumn<QList<bool>>("pinned");
    QTest::addColumn<bool>("rewritten");

    // Orders 2, 0, 2 give b, a, c: the tie between a and c keeps their stored sequence. The orders
    // come back as 0, 2, 2, since loading a current list doesn't renumber it.
    QTest::newRow("current, sorted by order, stable")
        << "[" + current(idA, "aaaaaaaaaaa", 2) + "," + current(idB, "bbbbbbbbbbb", 0) + ","
            + current(idC, "ccccccccccc", 2) + "]"
        << QStringList { "bbbbbbbbbbb", "aaaaaaaaaaa", "ccccccccccc" } << QList<qint64> { 0, 2, 2 }
        << QList<bool> { false, false, false } << false;
    // A user may delete every stream, so an empty list must not bring back the defaults.
    QTest::newRow("empty stays empty")
        << QByteArray("[]") << QStringList() << QList<qint64>() << QList<bool>() << false;
    // The stored orders 5, 1 and 3 are ignored, and array positions become 0, 1 and 2. A missing
    // pin reads as false.
    QTest::newRow("V1 keeps array order, returned renumbered")
        << QByteArray(R"([{"title":"A","videoId":"aaaaaaaaaaa","order":5,"pinned":true},)"
                      R"({"title":"B","videoId":"bbbbbbbbbbb","order":1},)"
                      R"({"title":"C","videoId":"ccccccccccc","order":3,"addedAt":12.5}])")
        << QStringList { "aaaaaaaaaaa", "bbbbbbbbbbb", "ccccccccccc" } << QList<qint64> { 0, 1, 2 }
        << QList<bool> { true, false, false } << true;
    // The format is decided for the list as a whole: the first record is complete, yet the list is
    // still converted because the second lacks an id.
    QTest::newRow("one record without id makes the list V1")
        << "[" + current(idA, "aaaaaaaaaaa", 0) + R"(,{"title":"B","videoId":"bbbbbbbbbbb","pinned":true}])"
        << QStringList { "aaaaaaaaaaa", "bbbbbbbbbbb" } << QList<qint64> { 0, 1 }
        << QList<bool> { false, true } << true;
    // A pin that isn't a boolean reads as false whatever its text says, so "yes" doesn't pin the
    // stream.
    QTest::newRow("V0: pinned of the wrong type")
        << QByteArray(R"([{"title":"A","videoId":"aaaaaaaaaaa","pinned":"yes"},)"
                      R"({"title":"B","videoId":"bbbbbbbbbbb","pinned":"no"}])")
        << QStringList { "aaaaaaaaaaa", "bbbbbbbbbbb" } << QList<qint64> { 0, 1 }
        << QList<bool> { false, false } << true;
}

void tst_StreamsStore::storedLists()
{
    QFETCH(QByteArray, stored);
    QFETCH(QStringList, videoIds);
    QFETCH(QList<qint64>, orders);
    QFETCH(QList<bool>, pinned);
    QFETCH(bool, rewritten);
    defaults().setData(StreamsStore::streamsKey, stored);

    const auto streams = StreamsStore::load();
    QCOMPARE(videoIdsOf(streams), videoIds);
    QCOMPARE(ordersOf(streams), orders);
    for (qsizetype i = 0; i < pinned.size(); ++i)
        QCOMPARE(streams[size_t(i)].pinned, pinned[i]);

    // A backup exists exactly when the list was converted.
    QCOMPARE(defaults().contains(StreamsStore::backupKey), rewritten);
    if (rewritten) {
        QCOMPARE(defaults().data(StreamsStore::backupKey), stored);
        // What load() returned is what is stored now, and reads back unchanged.
        QCOMPARE(StreamsStore::load(), streams);
    } else {
        // Loading alone must not touch a current list, not even its formatting.
        QCOMPARE(defaults().data(StreamsStore::streamsKey), stored);
    }
}

void tst_StreamsStore::brokenRecordAmongGoodOnes()
{
    // Fits no shape: the title is a number. Every other record survives,
    // the current-format one with its id.
    const QByteArray stored = "[" + current(idA, "aaaaaaaaaaa", 4)
        + R"(,{"title":7,"videoId":"bbbbbbbbbbb"},)"
        + R"({"title":"C","videoId":"ccccccccccc","pinned":true}])";
    defaults().setData(StreamsStore::streamsKey, stored);
    // The message must be announced before load() logs it. The test also fails if it never comes,
    // so this checks the count of dropped records too.
    QTest::ignoreMessage(QtCriticalMsg, "StreamsStore: dropped 1 undecodable stream record(s)");
    const auto streams = StreamsStore::load();
    QCOMPARE(videoIdsOf(streams), (QStringList { "aaaaaaaaaaa", "ccccccccccc" }));
    // The surviving record had order 4 and becomes 0, because dropping a record leads to a
    // renumbered rewrite.
    QCOMPARE(ordersOf(streams), (QList<qint64> { 0, 1 }));
    QCOMPARE(streams[0].id, QUuid::fromString(QLatin1String(idA)));
    QVERIFY(streams[1].pinned);
    QCOMPARE(defaults().data(StreamsStore::backupKey), stored);
    QCOMPARE(StreamsStore::load(), streams);
}

// A well-formed record with a bad video id is left out of the result but stays in storage. Data
// that can't be read as a list at all is backed up and replaced by the defaults.
void tst_StreamsStore::invalidIdsAreDroppedNotRewritten()
{
    // "shortvideo" has 10 characters, one fewer than the valid ids here.
    const QByteArray stored
        = "[" + current(idA, "aaaaaaaaaaa", 0) + "," + current(idB, "shortvideo", 1) + "]";
    defaults().setData(StreamsStore::streamsKey, stored);
    QTest::ignoreMessage(QtCriticalMsg, "StreamsStore: dropped 1 stream(s) with invalid videoId");
    QCOMPARE(videoIdsOf(StreamsStore::load()), QStringList { "aaaaaaaaaaa" });
    QCOMPARE(defaults().data(StreamsStore::streamsKey), stored);

    // Stored as a string and not as bytes. The backup must keep that type, as reading it back as a
    // string shows.
    defaults().setString(StreamsStore::streamsKey, "a text, not data");
    QCOMPARE(StreamsStore::load().size(), size_t(20));
    QCOMPARE(defaults().string(StreamsStore::backupKey), std::optional<QString>("a text, not data"));

    // Not JSON, JSON of the wrong kind, and an array without a single usable record. Each round
    // replaces the backup of the round before.
    for (const QByteArray &garbage :
        { QByteArray("not json"), QByteArray(R"({"a":1})"), QByteArray("[1,2]") }) {
        defaults().setData(StreamsStore::streamsKey, garbage);
        // Just this input is an array, so its two numbers are counted as dropped records; the
        // others fail before records are looked at.
        if (garbage == "[1,2]")
            QTest::ignoreMessage(QtCriticalMsg, "StreamsStore: dropped 2 undecodable stream record(s)");
        QCOMPARE(StreamsStore::load().size(), size_t(20));
        QCOMPARE(defaults().data(StreamsStore::backupKey), garbage);
        QCOMPARE(storedArray().size(), 20);
    }
}

// Orders 7, 7 and 2 are stored as 0, 1 and 2 by position in the vector, without sorting. The
// caller's own streams keep their orders.
void tst_StreamsStore::saveRenumbers()
{
    std::vector<Stream> streams;
    for (const qint64 order : { 7, 7, 2 })
        streams.push_back(Stream {
            QUuid::createUuid(), "T", "aaaaaaaaaaa", false, order, QDateTime::currentDateTimeUtc() });
    StreamsStore::save(streams);
    QCOMPARE(streams[0].order, 7);
    const QJsonArray stored = storedArray();
    QCOMPARE(stored.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(stored[i].toObject().value("order").toInteger(), i);
        // Ids are stored in upper case without braces, unlike the lower-case form that QUuid
        // gives.
        QCOMPARE(stored[i].toObject().value("id").toString(),
            streams[size_t(i)].id.toString(QUuid::WithoutBraces).toUpper());
    }
}

// Keys are not checked as video ids, so "bad" is kept. An array in place of an object, or a number
// in place of a name, gives an empty cache and no error.
void tst_StreamsStore::channelNamesCache()
{
    QVERIFY(StreamsStore::loadChannelNames().empty());
    defaults().setData(StreamsStore::channelNamesKey, R"({"aaaaaaaaaaa":"Lofi Girl","bad":"Kept"})");
    QCOMPARE(StreamsStore::loadChannelNames(),
        (ChannelNames { { "aaaaaaaaaaa", "Lofi Girl" }, { "bad", "Kept" } }));
    defaults().setData(StreamsStore::channelNamesKey, R"(["aaaaaaaaaaa"])");
    QVERIFY(StreamsStore::loadChannelNames().empty());
    defaults().setData(StreamsStore::channelNamesKey, R"({"aaaaaaaaaaa":3})");
    QVERIFY(StreamsStore::loadChannelNames().empty());
}

// Holds the replies to see how many requests run at once, then releases them and compares the
// merged names.
void tst_StreamsStore::fetchChannelNames()
{
    TestSupport::HttpStub stub;
    LoFiTest::useEndpoints(stub.baseUrl());
    stub.setHandler([](const TestSupport::HttpStub::Request &request) {
        // The look-up passes the watch link as a parameter, so the video id is a query item inside
        // a query item and takes two steps to extract.
        const QUrl watch(request.query.queryItemValue("url", QUrl::FullyDecoded));
        const QString id = QUrlQuery(watch).queryItemValue("v");
        if (id == "nnnnnnnnnnn") // lacks thumbnail_url: keeps its old name
            return TestSupport::HttpStub::Reply { 200, R"({"title":"T","author_name":"New"})" };
        // The body is complete though the status is 404, and the expected names below include it:
        // here the content decides, not the status.
        return TestSupport::HttpStub::Reply {
            404,
            QStringLiteral(R"({"title":"T","author_name":"Channel %1","thumbnail_url":"x"})").arg(id).toUtf8()
        };
    });
    stub.setHolding(true);

    std::vector<Stream> streams;
    // Seven streams, of which "not valid" can't be a video id, so six requests are expected in
    // total.
    for (const char *id : { "aaaaaaaaaaa", "bbbbbbbbbbb", "ccccccccccc", "ddddddddddd", "eeeeeeeeeee",
             "nnnnnnnnnnn", "not valid" })
        streams.push_back(Stream { QUuid::createUuid(), "T", id, false, 0, QDateTime::currentDateTimeUtc() });
    std::optional<ChannelNames> result;
    StreamsStore::fetchChannelNames(streams, { { "nnnnnnnnnnn", "Old" }, { "zzzzzzzzzzz", "Other" } },
        [&](const ChannelNames &names) { result = names; });

    // Four requests are under way and the other two wait for a free place.
    QTRY_COMPARE(stub.heldCount(), 4);
    QCOMPARE(stub.requests().size(), size_t(4));
    stub.setHolding(false);
    stub.releaseHeld();
    QTRY_VERIFY(result.has_value());
    QCOMPARE(stub.requests().size(), size_t(6));
    // Fetched names are merged into the old ones. A stream whose reply lacks a field keeps "Old",
    // and "zzzzzzzzzzz" stays although no stream has that id.
    QCOMPARE(*result,
        (ChannelNames { { "aaaaaaaaaaa", "Channel aaaaaaaaaaa" }, { "bbbbbbbbbbb", "Channel bbbbbbbbbbb" },
            { "ccccccccccc", "Channel ccccccccccc" }, { "ddddddddddd", "Channel ddddddddddd" },
            { "eeeeeeeeeee", "Channel eeeeeeeeeee" }, { "nnnnnnnnnnn", "Old" },
            { "zzzzzzzzzzz", "Other" } }));

    result.reset();
    // With no streams to ask about, the callback still comes, but from the event loop and not from
    // inside the call. Callers can rely on the same order in both cases.
    StreamsStore::fetchChannelNames({}, { { "x", "y" } }, [&](const ChannelNames &names) { result = names; });
    QVERIFY(!result);
    QTRY_COMPARE(*result, (ChannelNames { { "x", "y" } }));
}

QTEST_GUILESS_MAIN(tst_StreamsStore)
#include "tst_StreamsStore.moc"
