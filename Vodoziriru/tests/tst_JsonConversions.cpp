/*
 * Checks the JSON text helpers both ways: values encoded to text or bytes, text decoded to values,
 * and the errors either direction returns. A struct with its own `toJson` sends the date tests
 * through `KeyedEncoder`, while the other encoding tests use plain maps and lists. Expected texts
 * are spelled out in full, so key order, slash escapes and date formats are all pinned.
 */
#include "Vodoziriru/Extensions/JsonConversions.h"
#include "Vodoziriru/Extensions/KeyedEncoder.h"

#include <QTest>

#include <cmath>

using namespace Vodoziriru;
using namespace Qt::StringLiterals;

namespace fixture {

struct Stamp
{
    QString name;
    QDateTime at;
    double weight = 1;
};

// Takes no date format, yet the tests expect seconds or ISO text from this same function, so the
// choice has to reach the encoder from the calling conversion.
QJsonValue toJson(const Stamp &s)
{
    KeyedEncoder e;
    e.encode(u"name", s.name);
    e.encode(u"at", s.at);
    e.encode(u"weight", s.weight);
    return std::move(e).object();
}

} // namespace fixture

class tst_JsonConversions : public QObject
{
    Q_OBJECT
private slots:
    void datesPerOperation();
    void formattingReachesWriter();
    void nonFiniteValues();
    void jsonArrays_data();
    void jsonArrays();
    void decodeFromText();
    void textOfBytes();
    void sharedFormatter();
};

// Counted from 2001 this is 1714566605.123 - 978307200 = 736259405.123 seconds, the number
// expected in the default date format.
static const QDateTime may1 = QDateTime::fromMSecsSinceEpoch(1'714'566'605'123, Qt::UTC);

void tst_JsonConversions::datesPerOperation()
{
    const fixture::Stamp stamp { u"a/b"_s, may1, 2 };
    QCOMPARE(asJson(stamp), uR"({"at":736259405.123,"name":"a\/b","weight":2})"_s);
    QCOMPARE(asJsonISO8601(stamp), uR"({"at":"2024-05-01T12:30:05.123Z","name":"a\/b","weight":2})"_s);

    // A whole second must still be written with `.000`.
    const fixture::Stamp whole { u"w"_s, QDateTime::fromMSecsSinceEpoch(1'714'566'605'000, Qt::UTC) };
    QCOMPARE(asJsonISO8601(whole), uR"({"at":"2024-05-01T12:30:05.000Z","name":"w","weight":1})"_s);
}

void tst_JsonConversions::formattingReachesWriter()
{
    const std::map<QString, QString> dict { { u"b"_s, u"x/y"_s }, { u"a"_s, u""_s } };
    QCOMPARE(asJson(dict, { .prettyPrinted = true, .sortedKeys = true, .withoutEscapingSlashes = true }),
        u"{\n  \"a\" : \"\",\n  \"b\" : \"x/y\"\n}"_s);
    // Without `withoutEscapingSlashes` the `/` comes out as `\/`.
    QCOMPARE(asJsonData(dict, { .sortedKeys = true }), R"({"a":"","b":"x\/y"})"_ba);
    // asJsonISO8601 is always compact.
    QCOMPARE(asJsonISO8601(dict), uR"({"a":"","b":"x\/y"})"_s);
}

void tst_JsonConversions::nonFiniteValues()
{
    // JSON has no way to write infinity, so encoding has to fail, with the path naming the key
    // that held it.
    const std::map<QString, double> dict { { u"x"_s, INFINITY } };
    const Result<QString> text = asJson(dict);
    QVERIFY(!text);
    QCOMPARE(encodingErrorKind(text.error()), EncodingErrorKind::invalidValue);
    QCOMPARE(codingPath(text.error()), u"x"_s);
    // `asJSONStr` reduces the failure to nullopt, while `asJSONStrR` must hand on the same error
    // that `asJson` returned.
    QCOMPARE(asJSONStr(dict), std::nullopt);
    const Result<std::optional<QString>> checked = asJSONStrR(dict);
    QVERIFY(!checked);
    QCOMPARE(checked.error(), text.error());

    const std::map<QString, double> fine { { u"x"_s, 0.5 } };
    QCOMPARE(asJSONStr(fine), std::optional(uR"({"x":0.5})"_s));
    QCOMPARE(asJSONStrR(fine).value(), std::optional(uR"({"x":0.5})"_s));
}

void tst_JsonConversions::jsonArrays_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<int>("kind"); // -1: reads as list
    QTest::addColumn<QString>("path");

    QTest::newRow("empty") << u"[]"_s << QStringList() << -1 << "";
    QTest::newRow("texts") << uR"([ "a", "\/b", "" ])"_s << QStringList { u"a"_s, u"/b"_s, u""_s } << -1
                           << "";
    // Indexes in the path count from 0: the number is the second element, hence `[1]`.
    QTest::newRow("holds a number") << uR"(["a", 1])"_s << QStringList()
                                    << int(DecodingErrorKind::typeMismatch) << "[1]";
    QTest::newRow("holds null") << uR"([null])"_s << QStringList() << int(DecodingErrorKind::valueNotFound)
                                << "[0]";
    QTest::newRow("an object") << uR"({})"_s << QStringList() << int(DecodingErrorKind::typeMismatch) << "";
    QTest::newRow("not JSON") << u"[\"a\""_s << QStringList() << int(DecodingErrorKind::dataCorrupted) << "";
}

void tst_JsonConversions::jsonArrays()
{
    QFETCH(QString, text);
    QFETCH(QStringList, list);
    QFETCH(int, kind);
    QFETCH(QString, path);

    const Result<QStringList> array = asJSONArray(text);
    if (kind < 0) {
        QCOMPARE(array, list);
        QCOMPARE(asJSONString(list), asJson(list));
        QCOMPARE(asJSONArray(asJSONString(list).value()), list);
        return;
    }
    QVERIFY(!array);
    QCOMPARE(decodingErrorKind(array.error()), DecodingErrorKind(kind));
    QCOMPARE(codingPath(array.error()), path);
}

void tst_JsonConversions::decodeFromText()
{
    // A null string must be an error and not decode to 0.
    const Result<int> empty = decodeFromJson<int>(QString());
    QVERIFY(!empty);
    QCOMPARE(decodingErrorKind(empty.error()), DecodingErrorKind::dataCorrupted);
    QCOMPARE(decodeFromJson<int>(u" 7 "_s), 7);
    QCOMPARE(decodeFromJson<QString>(uR"("\u00e9t\u00e9")"_s), u"été"_s);
    QCOMPARE(decodeFromJson<QString>(u"\"\U0001F600\""_s), u"\U0001F600"_s);
    const auto dict = decodeFromJson<std::map<QString, std::optional<int>>>(uR"({"a":1,"b":null})"_s);
    QVERIFY(dict);
    QCOMPARE(dict->at(u"a"_s), 1);
    // A null member keeps its key with an empty optional; were it dropped, `at` would throw.
    QCOMPARE(dict->at(u"b"_s), std::nullopt);
    // The default reader takes dates as seconds since 2001-01-01T00:00:00Z.
    QCOMPARE(decodeFromJson<QDateTime>(u"736259405.123"_s), may1);
}

void tst_JsonConversions::textOfBytes()
{
    // The byte 0xFF can't occur in UTF-8.
    const Result<QString> bad = jsonText("\"\xff\"");
    QVERIFY(!bad);
    QCOMPARE(bad.error(), Error::make(0, u"can't convert Data to string"_s));
    // The quotes stay, as the bytes are turned into text and not parsed.
    QCOMPARE(jsonText("\"\xc3\xa9\""), u"\"é\""_s);
}

void tst_JsonConversions::sharedFormatter()
{
    QCOMPARE(&JavaScriptISO8601DateFormatter::formatter(), &JavaScriptISO8601DateFormatter::formatter());
    QCOMPARE(JavaScriptISO8601DateFormatter::encode(may1), QJsonValue(u"2024-05-01T12:30:05.123Z"_s));
    QCOMPARE(JavaScriptISO8601DateFormatter::formatter().date(u"2024-05-01T12:30:05.123Z"), may1);
}

QTEST_GUILESS_MAIN(tst_JsonConversions)
#include "tst_JsonConversions.moc"
