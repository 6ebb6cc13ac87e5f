/*
 * Pins down how a stream is written to and read from JSON, when two streams are equal, which links
 * they give and how an entry is looked up in a list. A fixed sample stream lets the expected JSON
 * be written out byte by byte, and most decoding cases are one valid record with a single value
 * changed or left out. The lookup cases build lists in which only the video ids matter, since each
 * entry gets a new random id.
 */
#include "LoFiPlayerKit/Stream.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace LoFiPlayerKit;

namespace {
// Every value is fixed, so the JSON can be compared as text. The quotes in the title need escaping
// and the "é" does not. The date becomes 736259405.25, the seconds from the start of 2001 in UTC,
// with 250 ms as the .25.
Stream sample()
{
    return Stream { QUuid::fromString(QStringLiteral("6f9619ff-8b86-d011-b42d-00c04fc964ff")),
        QStringLiteral("Jazz \"Café\""), QStringLiteral("blAFxjhg62k"), true, 3,
        QDateTime(QDate(2024, 5, 1), QTime(12, 30, 5, 250), Qt::UTC) };
}

// The id is new on each call, so two entries with the same video id still differ by id.
Stream withVideo(const QString &videoId)
{
    return Stream { QUuid::createUuid(), videoId, videoId, false, 0, QDateTime::currentDateTimeUtc() };
}
} // namespace

class tst_Stream : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip();
    void titlesRoundTrip_data();
    void titlesRoundTrip();
    void decoding_data();
    void decoding();
    void equality();
    void instantsKeepTheirFraction();
    void links();
    void index_data();
    void index();
};

void tst_Stream::roundTrip()
{
    const QByteArray text = toJsonText(sample());
    // Comparing bytes fixes the format: keys in this order rather than the sorted order of
    // QJsonObject, and the id in upper case without braces. The video id's value lies between head
    // and tail and is checked by decoding the text again.
    const QByteArray head
        = R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","title":"Jazz \"Café\"","videoId")";
    const QByteArray tail = R"("pinned":true,"order":3,"addedAt":736259405.25})";
    QVERIFY2(text.startsWith(head), text.constData());
    QVERIFY2(text.endsWith(tail), text.constData());
    Stream decoded;
    QVERIFY(fromJson(QJsonDocument::fromJson(text).object(), decoded));
    QCOMPARE(decoded, sample());
}

void tst_Stream::titlesRoundTrip_data()
{
    QTest::addColumn<QString>("title");
    QTest::newRow("empty") << QString();
    QTest::newRow("quotes and backslashes") << R"(a "b" \c\ \"d)";
    // JSON does not allow raw characters below 0x20 inside a string, so these have to be escaped
    // on writing; 0x7f may stand as it is.
    QTest::newRow("control characters") << QString::fromUtf8("\x01\b\f\n\r\t\x1f\x7f end");
    QTest::newRow("scripts and emoji")
        << QString::fromUtf8("Ночной джаз 東京 موسيقى ☕🌧️ Ψυχή");
    QTest::newRow("line and paragraph separators") << QString::fromUtf8("a\u2028b\u2029c");
    QTest::newRow("slash and angle brackets") << "</script><!-- / -->";
}

// Whatever a title holds, it is written as JSON that reads back as the same text.
void tst_Stream::titlesRoundTrip()
{
    QFETCH(QString, title);
    Stream stream = sample();
    stream.title = title;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(toJsonText(stream), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    Stream decoded;
    QVERIFY(fromJson(document.object(), decoded));
    QCOMPARE(decoded.title, title);
    QCOMPARE(decoded, stream);
}

void tst_Stream::decoding_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("accepted");
    // Leaves out the id and the order, so that each case can add them, spoil them or omit them
    // while the rest stays valid.
    const QByteArray base = R"("title":"T","videoId":"blAFxjhg62k","pinned":false,"addedAt":1.5)";
    const QByteArray id = R"("id":"6f9619ff-8b86-d011-b42d-00c04fc964ff",)";
    QTest::newRow("lower-case id") << "{" + id + base + R"(,"order":2})" << true;
    QTest::newRow("extra key") << "{" + id + base + R"(,"order":2,"mood":"calm"})" << true;
    // This is 2^63 - 1, the largest signed 64-bit integer, and it is still accepted. The value
    // 1e19 further down is above that, about 9.22e18, and must be refused rather than wrapped or
    // clamped.
    QTest::newRow("largest order") << "{" + id + base + R"(,"order":9223372036854775807})" << true;
    QTest::newRow("negative order") << "{" + id + base + R"(,"order":-4})" << true;
    QTest::newRow("order as string") << "{" + id + base + R"(,"order":"2"})" << false;
    QTest::newRow("fractional order") << "{" + id + base + R"(,"order":2.5})" << false;
    QTest::newRow("order past 64 bits") << "{" + id + base + R"(,"order":1e19})" << false;
    QTest::newRow("missing order") << "{" + id + base + "}" << false;
    QTest::newRow("missing id") << "{" + base + R"(,"order":2})" << false;
    // QUuid::fromString also takes ids in braces, so parsing alone would let this one through; the
    // decoder has to be stricter about the form.
    QTest::newRow("braced id") << R"({"id":"{6f9619ff-8b86-d011-b42d-00c04fc964ff}",)" + base
            + R"(,"order":2})" << false;
    QTest::newRow("short id") << R"({"id":"6f9619ff-8b86-d011-b42d",)" + base + R"(,"order":2})" << false;
    // A null is not read as false, just as a missing key is not: each required key must hold a
    // value of its own type.
    QTest::newRow("null pinned") << "{" + id
            + R"("title":"T","videoId":"blAFxjhg62k","pinned":null,"addedAt":1,"order":0})"
                                 << false;
    QTest::newRow("missing pinned") << "{" + id
            + R"("title":"T","videoId":"blAFxjhg62k","addedAt":1,"order":0})"
                                    << false;
    QTest::newRow("date as text") << "{" + id
            + R"("title":"T","videoId":"x","pinned":true,"addedAt":"2024","order":0})"
                                  << false;
    QTest::newRow("not an object") << QByteArray("[1]") << false;
}

void tst_Stream::decoding()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, accepted);
    const QJsonDocument document = QJsonDocument::fromJson(json);
    Stream stream;
    // An array is passed on as an array value. Calling object() on such a document would give an
    // empty object, and the case would then only test missing keys.
    QCOMPARE(
        fromJson(document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array()), stream),
        accepted);
}

void tst_Stream::equality()
{
    Stream composed = sample();
    Stream decomposed = sample();
    // The same "é" is written as one code point here and as "e" plus a combining accent below.
    // QString's own comparison sees different text, so equality of streams must treat canonically
    // equivalent titles as the same.
    composed.title = QString::fromUtf8("Caf\u00e9");
    decomposed.title = QString::fromUtf8("Cafe\u0301");
    QCOMPARE(composed, decomposed);
    // The sample's order is 3, so this one differing field is enough to make the streams unequal.
    decomposed.order = 4;
    QVERIFY(!(composed == decomposed));
}

// "addedAt" is kept as stored: records a microsecond apart stay apart, and a
// record is written back with the number it was read with.
void tst_Stream::instantsKeepTheirFraction()
{
    const QByteArray head
        = R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","title":"T","videoId":"blAFxjhg62k",)"
          R"("pinned":false,"order":0,"addedAt":)";
    Stream a, b;
    QVERIFY(fromJson(QJsonDocument::fromJson(head + "736259405.000001}").object(), a));
    QVERIFY(fromJson(QJsonDocument::fromJson(head + "736259405.000002}").object(), b));
    QVERIFY(!(a == b));
    QCOMPARE(toJsonText(a), head + "736259405.000001}");
    // A QDateTime holds whole milliseconds, so the microsecond is lost in this conversion, and
    // going back gives exactly 736259405.0. Code that must keep records apart or write them back
    // unchanged has to hold on to the StreamInstant.
    QCOMPARE(a.addedAt.toDateTime(), QDateTime(QDate(2024, 5, 1), QTime(12, 30, 5), Qt::UTC));
    QCOMPARE(StreamInstant(a.addedAt.toDateTime()), StreamInstant(736259405.0));
}

void tst_Stream::links()
{
    const Stream stream = sample();
    QCOMPARE(stream.youtubeURL()->toString(), QStringLiteral("https://www.youtube.com/watch?v=blAFxjhg62k"));
    QCOMPARE(
        stream.thumbURL()->toString(), QStringLiteral("https://i.ytimg.com/vi/blAFxjhg62k/hqdefault.jpg"));
    // The characters &, = and / would alter the query of one link and the path of the other. Such
    // an id gives no link at all instead of an escaped one, so callers must handle an empty
    // result.
    Stream hostile = stream;
    hostile.videoId = QStringLiteral("a&b=c/../x");
    QVERIFY(!hostile.youtubeURL());
    QVERIFY(!hostile.thumbURL());
}

void tst_Stream::index_data()
{
    QTest::addColumn<QStringList>("videoIds");
    QTest::addColumn<int>("idAt"); // -1: no id given; 99: an id in no entry
    QTest::addColumn<QString>("videoId"); // empty: none given
    QTest::addColumn<int>("expected");
    const QStringList plain { "aaaaaaaaaaa", "bbbbbbbbbbb", "ccccccccccc", "ddddddddddd", "eeeeeeeeeee",
        "fffffffffff" };
    // The result is 0 for an empty list too, where no entry has that index, and also when nothing
    // matches. Callers must check for an empty list before using it.
    QTest::newRow("empty list") << QStringList() << -1 << QString() << 0;
    // Entry 2 matches by id and entry 5 by video id; the answer is 5, so the id is consulted only
    // when the video id finds nothing.
    QTest::newRow("video id beats id") << plain << 2 << "fffffffffff" << 5;
    QTest::newRow("unknown video id, id decides") << plain << 3 << "zzzzzzzzzzz" << 3;
    QTest::newRow("nothing matches") << plain << 99 << "zzzzzzzzzzz" << 0;
    QStringList preferred = plain;
    preferred[1] = "7NOSDKb0HlU";
    preferred[4] = "QmDOP5PBLl0";
    // Both preferred videos are in the list, at 1 and 4, and the answer is 4: their rank decides,
    // not their place in the list. With entry 4 put back to a plain id, the other one at 1 is
    // chosen.
    QTest::newRow("preferred built-in first") << preferred << -1 << QString() << 4;
    preferred[4] = "eeeeeeeeeee";
    QTest::newRow("second preferred") << preferred << -1 << QString() << 1;
    QTest::newRow("duplicates: lowest index")
        << QStringList { "aaaaaaaaaaa", "bbbbbbbbbbb", "bbbbbbbbbbb" } << -1 << "bbbbbbbbbbb" << 1;
}

void tst_Stream::index()
{
    QFETCH(QStringList, videoIds);
    QFETCH(int, idAt);
    QFETCH(QString, videoId);
    QFETCH(int, expected);
    std::vector<Stream> list;
    for (const QString &v : videoIds)
        list.push_back(withVideo(v));
    std::optional<QUuid> id;
    // A fresh random id stands for one that no entry has, while the other values from 0 up take
    // the id of the entry at that position.
    if (idAt == 99)
        id = QUuid::createUuid();
    else if (idAt >= 0)
        id = list[size_t(idAt)].id;
    QCOMPARE(Stream::index(list, id, videoId.isEmpty() ? std::nullopt : std::optional(videoId)),
        qsizetype(expected));
}

// Streams need no widgets, so a QCoreApplication is enough and the test can run without a display.
QTEST_GUILESS_MAIN(tst_Stream)
#include "tst_Stream.moc"
