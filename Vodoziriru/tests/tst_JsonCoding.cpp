/*
 * Exercises a JSON layer that turns C++ values into text and back and reports failures as typed
 * errors with a coding path such as v[1].count. The fixture types plug in through free toJson,
 * fromJson, toString and fromString functions beside them, found by argument type. Most tests are
 * tables: a _data slot fills the rows and the slot of the same name checks one row at a time.
 * Field decoding is run in a strict form, which reports each error, and in a lenient form with a
 * default, and the two outcomes are compared. The remaining tests cover date strategies, the
 * writer's exact output and the parser's agreement with QJsonDocument.
 */
#include "Vodoziriru/Extensions/JsonCoding.h"
#include "Vodoziriru/Extensions/KeyedDecoder.h"
#include "Vodoziriru/Extensions/KeyedEncoder.h"

#include <QJsonDocument>
#include <QTest>

#include <cmath>

using namespace Vodoziriru;
using namespace Qt::StringLiterals;

namespace fixture {

enum class Status { running, completed };

// The texts must match those fromString accepts, or a written status could not be read back.
QString toString(Status s)
{
    return s == Status::running ? u"running"_s : u"completed"_s;
}

// Matching is exact, so "Running" gives the fallback. A result equal to the fallback does not tell
// by itself whether the text was known.
Status fromString(const QString &text, Status fallback)
{
    if (text == u"running")
        return Status::running;
    if (text == u"completed")
        return Status::completed;
    return fallback;
}

// A small record used alone, in lists and as a nested value, so that error paths have something to
// descend into.
struct Inner
{
    int count = 0;
    QString name;
    bool operator==(const Inner &) const = default;
};

// Calling object() on the moved encoder gives its contents away, so it has to be the last step.
QJsonValue toJson(const Inner &inner)
{
    KeyedEncoder e;
    e.encode(u"count", inner.count);
    e.encode(u"name", inner.name);
    return std::move(e).object();
}

// Stops at the first failure, so a bad count is reported before a bad name. If name fails, out
// already holds the new count.
Result<void> fromJson(const QJsonValue &json, Inner &out)
{
    auto d = keyedDecoder(json);
    // Anything but a JSON object ends here; the "record for string" row expects a type mismatch
    // from it.
    if (!d)
        return std::unexpected(d.error());
    if (auto r = d->decode(u"count", out.count); !r)
        return r;
    return d->decode(u"name", out.name);
}

// One field of every built-in kind, round-tripped as a whole.
struct Everything
{
    bool flag = false;
    qint64 big = 0;
    quint8 small = 0;
    double ratio = 0;
    float single = 0;
    QString text;
    QByteArray blob;
    QUuid id;
    QDateTime at;
    QUrl link;
    QStringList tags;
    std::optional<int> maybe;
    // Stays unset in the round trip, to show that its key is left out of the text.
    std::optional<QString> absent;
    std::vector<Inner> inners;
    QList<Status> statuses;
    std::map<QString, double> weights;
    // Free-form JSON, carried through without a type of its own.
    QJsonValue extra;
    bool operator==(const Everything &) const = default;
};

QJsonValue toJson(const Everything &v)
{
    KeyedEncoder e;
    e.encode(u"absent", v.absent);
    e.encode(u"at", v.at);
    e.encode(u"big", v.big);
    e.encode(u"blob", v.blob);
    e.encode(u"extra", v.extra);
    e.encode(u"flag", v.flag);
    e.encode(u"id", v.id);
    e.encode(u"inners", v.inners);
    e.encode(u"link", v.link);
    e.encode(u"maybe", v.maybe);
    e.encode(u"ratio", v.ratio);
    e.encode(u"single", v.single);
    e.encode(u"small", v.small);
    e.encode(u"statuses", v.statuses);
    e.encode(u"tags", v.tags);
    e.encode(u"text", v.text);
    e.encode(u"weights", v.weights);
    return std::move(e).object();
}

// The optional members use decodeIfPresent because toJson writes no key for an empty one; the
// others must be present.
Result<void> fromJson(const QJsonValue &json, Everything &v)
{
    auto d = keyedDecoder(json);
    if (!d)
        return std::unexpected(d.error());
    // The braced list evaluates its calls from left to right before the loop starts, so each field
    // is tried even after one has failed.
    for (auto r : { d->decodeIfPresent(u"absent", v.absent), d->decode(u"at", v.at), d->decode(u"big", v.big),
             d->decode(u"blob", v.blob), d->decode(u"extra", v.extra), d->decode(u"flag", v.flag),
             d->decode(u"id", v.id), d->decode(u"inners", v.inners), d->decode(u"link", v.link),
             d->decodeIfPresent(u"maybe", v.maybe), d->decode(u"ratio", v.ratio),
             d->decode(u"single", v.single), d->decode(u"small", v.small), d->decode(u"statuses", v.statuses),
             d->decode(u"tags", v.tags), d->decode(u"text", v.text), d->decode(u"weights", v.weights) }) {
        // With several failures, the first in list order is returned.
        if (!r)
            return r;
    }
    return {};
}

} // namespace fixture

namespace {

// What decoding one field gave, strictly and leniently.
struct Outcome
{
    // Unset when strict decoding succeeded.
    std::optional<Error> strict;
    // True only if strict decoding failed and the lenient form answered with the default.
    bool lenientDefault = false;
    // The error that the lenient form let through, if there was one.
    std::optional<Error> lenient;
};

// Decodes the key "v" both ways and keeps both results, so one table row covers the two forms.
template <class T> Outcome decodeField(const QJsonObject &object, const T &defaultValue)
{
    const KeyedDecoder decoder(object);
    Outcome outcome;
    T out {};
    // The overload follows from constness: a modifiable variable is filled in and only success or
    // an error returned, while the const default below selects the form that returns a value.
    if (auto r = decoder.decode(u"v", out); !r)
        outcome.strict = r.error();
    Result<T> lenient = decoder.decode(u"v", defaultValue);
    if (!lenient)
        outcome.lenient = lenient.error();
    else
        outcome.lenientDefault = outcome.strict.has_value() && *lenient == defaultValue;
    return outcome;
}

// Maps the type column of the table to a C++ type and a default. Where the default differs from an
// empty value, such as -1, 7 or "default", a result that was merely value-initialised cannot pass
// for it. Unsigned types use 7, having no -1.
Outcome decodeField(const QString &type, const QJsonObject &object)
{
    if (type == u"Int")
        return decodeField<int>(object, -1);
    if (type == u"Int8")
        return decodeField<qint8>(object, -1);
    if (type == u"UInt8")
        return decodeField<quint8>(object, 7);
    if (type == u"Int64")
        return decodeField<qint64>(object, -1);
    if (type == u"UInt64")
        return decodeField<quint64>(object, 7);
    if (type == u"Bool")
        return decodeField<bool>(object, true);
    if (type == u"Float")
        return decodeField<float>(object, -1.f);
    if (type == u"String")
        return decodeField<QString>(object, u"default"_s);
    if (type == u"Status")
        return decodeField<fixture::Status>(object, fixture::Status::completed);
    if (type == u"UUID")
        return decodeField<QUuid>(object, QUuid());
    if (type == u"Data")
        return decodeField<QByteArray>(object, "default"_ba);
    if (type == u"URL")
        return decodeField<QUrl>(object, QUrl(u"https://default"_s));
    if (type == u"Inner")
        return decodeField<fixture::Inner>(object, fixture::Inner { -1, u"default"_s });
    if (type == u"Inners")
        return decodeField<std::vector<fixture::Inner>>(object, {});
    if (type == u"Map")
        return decodeField<std::map<QString, int>>(object, { { u"d"_s, 1 } });
    if (type == u"Optional")
        return decodeField<std::optional<int>>(object, 9);
    // Aborts the run, so a misspelt type in the table cannot pass unnoticed.
    qFatal("unknown type in test table");
}

// A null array leaves the key out altogether, while the text null gives a key with a null value.
// These are different errors, keyNotFound and valueNotFound.
QJsonObject fieldObject(const QByteArray &value)
{
    if (value.isNull())
        return {};
    // The value is spliced in as raw text, so the parser sees forms such as 2.0 or
    // 9223372036854775808 exactly as the row spells them.
    return parseJson("{\"v\":" + value + "}")->toObject();
}

} // namespace

class tst_JsonCoding : public QObject
{
    Q_OBJECT
private slots:
    void fieldDecoding_data();
    void fieldDecoding();
    void optionalFields();
    void decoderOverNonObject();
    void builtInsRoundTrip();
    void upperCaseUuid();
    void dates_data();
    void dates();
    void dateReading_data();
    void dateReading();
    void invalidValuesRefused();
    void writerOutput_data();
    void writerOutput();
    void nonFiniteRefusedWithPath();
    void longArrays();
    void parsing_data();
    void parsing();
    void nestedScopes();
};

// Each row gives a type, the JSON text of one field and the expected strict result. The path names
// the value at fault; for a missing key it names the object that lacks the key, which is why it is
// empty at the top level.
void tst_JsonCoding::fieldDecoding_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("value"); // a null array: the key is absent
    QTest::addColumn<int>("kind"); // -1: decodes
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("description"); // checked when not empty

    constexpr int ok = -1;
    // The kinds are stored as int so that the column has room for -1.
    constexpr int mismatch = int(DecodingErrorKind::typeMismatch);
    constexpr int null = int(DecodingErrorKind::valueNotFound);
    constexpr int absent = int(DecodingErrorKind::keyNotFound);
    constexpr int corrupt = int(DecodingErrorKind::dataCorrupted);

    // The root object lacks the key, and the root has an empty path.
    QTest::newRow("absent") << "Int" << QByteArray() << absent << ""
                            << "No value associated with key \"v\".";
    QTest::newRow("null") << "Int"
                          << "null"_ba << null << "v"
                          << "Expected Int value but found null instead.";
    QTest::newRow("string for int") << "Int"
                                    << "\"5\""_ba << mismatch << "v"
                                    << "Expected to decode Int but found a string instead.";
    QTest::newRow("number for string") << "String"
                                       << "5"_ba << mismatch << "v"
                                       << "Expected to decode String but found a number instead.";
    QTest::newRow("number for bool") << "Bool"
                                     << "1"_ba << mismatch << "v"
                                     << "";
    // A number is the right JSON type, so this is corrupt data and not a mismatch; the lenient
    // form therefore gives its default.
    QTest::newRow("fraction in int") << "Int"
                                     << "1.5"_ba << corrupt << "v"
                                     << "Parsed JSON number <1.5> does not fit in Int.";
    // The value counts, not the spelling: 2.0 is whole and fits.
    QTest::newRow("whole number with point") << "Int"
                                             << "2.0"_ba << ok << ""
                                             << "";
    // Reads as 100.
    QTest::newRow("exponent") << "Int"
                              << "1e2"_ba << ok << ""
                              << "";
    // Above 2147483647, the highest value of a 32-bit int.
    QTest::newRow("int out of range") << "Int"
                                      << "3000000000"_ba << corrupt << "v"
                                      << "Parsed JSON number <3000000000> does not fit in Int.";
    // One above the highest value, 127; the next row takes the lowest, -128.
    QTest::newRow("int8 too big") << "Int8"
                                  << "128"_ba << corrupt << "v"
                                  << "";
    QTest::newRow("int8 lowest") << "Int8"
                                 << "-128"_ba << ok << ""
                                 << "";
    QTest::newRow("negative unsigned") << "UInt8"
                                       << "-1"_ba << corrupt << "v"
                                       << "";
    // 2^63 - 1 has no exact double, so it only decodes if the integer is kept as such.
    QTest::newRow("int64 highest") << "Int64"
                                   << "9223372036854775807"_ba << ok << ""
                                   << "";
    // 2^63, one past the highest signed value. The same digits fit the unsigned type in the next
    // row.
    QTest::newRow("int64 above") << "Int64"
                                 << "9223372036854775808"_ba << corrupt << "v"
                                 << "";
    QTest::newRow("uint64 above int64") << "UInt64"
                                        << "9223372036854775808"_ba << ok << ""
                                        << "";
    // Fine for a double, but a float ends near 3.4e38.
    QTest::newRow("float overflow") << "Float"
                                    << "1e300"_ba << corrupt << "v"
                                    << "";
    // The JSON type is right and only the case is unknown, so the lenient form falls back to its
    // default.
    QTest::newRow("unknown enum case") << "Status"
                                       << "\"paused\""_ba << corrupt << "v"
                                       << "Cannot initialize Status from invalid String value paused";
    QTest::newRow("enum case is exact") << "Status"
                                        << "\"Running\""_ba << corrupt << "v"
                                        << "";
    // A number in place of the text is a mismatch, which the lenient form does not absorb.
    QTest::newRow("enum as number") << "Status"
                                    << "1"_ba << mismatch << "v"
                                    << "";
    // QUuid itself would accept the braces, so the decoder has to be stricter than the Qt class.
    QTest::newRow("bad uuid") << "UUID"
                              << "\"{00000000-0000-0000-0000-000000000000}\""_ba << corrupt << "v"
                              << "Attempted to decode UUID from invalid UUID string.";
    // The writer produces upper case, but either case is read.
    QTest::newRow("lower-case uuid") << "UUID"
                                     << "\"0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9\""_ba << ok << ""
                                     << "";
    // The exclamation mark is not in the base64 alphabet, and invalid characters must not be
    // skipped.
    QTest::newRow("bad base64") << "Data"
                                << "\"!!\""_ba << corrupt << "v"
                                << "";
    QTest::newRow("empty url") << "URL"
                               << "\"\""_ba << corrupt << "v"
                               << "Invalid URL string.";
    QTest::newRow("record for string")
        << "Inner"
        << "\"x\""_ba << mismatch << "v"
        << "Expected to decode Dictionary<String, Any> but found a string instead.";
    QTest::newRow("null record") << "Inner"
                                 << "null"_ba << null << "v"
                                 << "";
    // The path stops at v, the record in which count is missing. Compare the next row, where count
    // exists but has the wrong type and so is part of the path.
    QTest::newRow("nested record missing key") << "Inner"
                                               << "{\"name\":\"n\"}"_ba << absent << "v"
                                               << "No value associated with key \"count\".";
    QTest::newRow("nested wrong type") << "Inner"
                                       << "{\"count\":\"1\",\"name\":\"n\"}"_ba << mismatch << "v.count"
                                       << "";
    // Indexes start at zero: the first element decodes, and the second fails on 1.5 for an int.
    QTest::newRow("element fraction")
        << "Inners"
        << "[{\"count\":1,\"name\":\"a\"},{\"count\":1.5,\"name\":\"b\"}]"_ba << corrupt << "v[1].count"
        << "";
    QTest::newRow("element wrong type") << "Inners"
                                        << "[{\"count\":1,\"name\":2}]"_ba << mismatch << "v[0].name"
                                        << "";
    QTest::newRow("array for list") << "Inners"
                                    << "{}"_ba << mismatch << "v"
                                    << "Expected to decode Array<Any> but found a dictionary instead.";
    // Map keys appear in the path just like record keys.
    QTest::newRow("map entry") << "Map"
                               << "{\"a\":1,\"b\":\"x\"}"_ba << mismatch << "v.b"
                               << "";
    // For an optional, null is a value: both forms decode it, and the default of 9 is not used.
    QTest::newRow("optional null") << "Optional"
                                   << "null"_ba << ok << ""
                                   << "";
    // Plain decode requires the key even for an optional. The form that accepts a missing key is
    // decodeIfPresent.
    QTest::newRow("optional absent") << "Optional" << QByteArray() << absent << ""
                                     << "";
}

void tst_JsonCoding::fieldDecoding()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, value);
    QFETCH(int, kind);
    QFETCH(QString, path);
    QFETCH(QString, description);

    const Outcome outcome = decodeField(type, fieldObject(value));
    // A decodable row must succeed in both forms. The decoded value itself is not compared here.
    if (kind < 0) {
        // The message may be built even when the check holds, so the optional is tested before it
        // is read.
        QVERIFY2(!outcome.strict, qPrintable(outcome.strict ? outcome.strict->localizedDescription() : ""));
        QVERIFY(!outcome.lenient);
        return;
    }
    QVERIFY(outcome.strict);
    QCOMPARE(outcome.strict->domain(), QString::fromLatin1(DecodingErrorDomain));
    QCOMPARE(decodingErrorKind(*outcome.strict), std::optional(DecodingErrorKind(kind)));
    QCOMPARE(codingPath(*outcome.strict), path);
    if (!description.isEmpty())
        QCOMPARE(outcome.strict->localizedDescription(), description);

    // The lenient form gives the default for every kind but a type mismatch,
    // which it passes on unchanged.
    if (DecodingErrorKind(kind) == DecodingErrorKind::typeMismatch) {
        QVERIFY(outcome.lenient);
        QCOMPARE(*outcome.lenient, *outcome.strict);
    } else {
        QVERIFY(!outcome.lenient);
        QVERIFY(outcome.lenientDefault);
    }
}

// Follows one variable through a missing key, a null, a text and a number.
void tst_JsonCoding::optionalFields()
{
    const QJsonObject object = parseJson(R"({"n":null,"s":"x","w":5})")->toObject();
    const KeyedDecoder d(object);
    // Filled beforehand, so the test notices if a missing key leaves the old content in place.
    std::optional<QString> out = u"stale"_s;
    QVERIFY(d.decodeIfPresent(u"absent", out));
    QCOMPARE(out, std::nullopt);
    // Filled again, because the call above has just cleared it.
    out = u"stale"_s;
    QVERIFY(d.decodeIfPresent(u"n", out));
    QCOMPARE(out, std::nullopt);
    QVERIFY(d.decodeIfPresent(u"s", out));
    QCOMPARE(out, std::optional(u"x"_s));
    // Only absence and null count as "not present"; a number where text is expected is still an
    // error.
    const Result<void> wrong = d.decodeIfPresent(u"w", out);
    QVERIFY(!wrong);
    QCOMPARE(decodingErrorKind(wrong.error()), DecodingErrorKind::typeMismatch);
    QCOMPARE(codingPath(wrong.error()), u"w"_s);

    // An error that is not a decoding error is never absorbed by the lenient form.
    QVERIFY(!isToleratedDecodingFailure(Error::make(0, u"other"_s)));
}

void tst_JsonCoding::decoderOverNonObject()
{
    // The default covers a faulty field, not a faulty parent: 42 must not be returned when there
    // is no object to look in, even if the parent is null.
    for (const QJsonValue &json : { QJsonValue(QJsonArray { 1 }), QJsonValue(QJsonValue::Null) }) {
        const Result<int> r = decode(json, u"v", 42);
        QVERIFY(!r);
        QVERIFY(decodingErrorKind(r.error()));
    }
    QCOMPARE(decodingErrorKind(decode(QJsonValue(QJsonArray()), u"v", 42).error()),
        DecodingErrorKind::typeMismatch);
    // A present value wins over the default, and an object without the key gives the default.
    QCOMPARE(decode(parseJson(R"({"v":3})").value(), u"v", 42), 3);
    QCOMPARE(decode(parseJson(R"({})").value(), u"v", 42), 42);
}

void tst_JsonCoding::builtInsRoundTrip()
{
    fixture::Everything v;
    v.flag = true;
    v.big = -9'007'199'254'740'993; // not exact as a double
    // The highest value the type holds.
    v.small = 255;
    v.ratio = 0.1;
    // Widened to a double this is not 0.1 but about 0.100000001, so the writer has to use the
    // shortest text that fits a float. The check for "0.1," below relies on that.
    v.single = 0.1f;
    v.text = u"a/b \"q\" \u00e9\U0001F600\n"_s;
    // The length is given because the data starts with a zero byte, which would otherwise end it:
    // three bytes plus the seven of " binary" make 10.
    v.blob = QByteArray("\x00\xff\x10 binary", 10);
    v.id = QUuid::createUuid();
    // The 123 milliseconds have to survive both strategies tested below.
    v.at = QDateTime::fromMSecsSinceEpoch(1'714'566'605'123, Qt::UTC);
    // The space is there to test that the URL comes back equal after encoding.
    v.link = QUrl(u"https://example.org/a b?q=1"_s);
    // An empty text must remain an element of its own.
    v.tags = { u"x"_s, u""_s };
    // Zero is a set value and must not be mistaken for an absent one.
    v.maybe = 0;
    v.inners = { { 1, u"one"_s }, { 2, u"two"_s } };
    v.statuses = { fixture::Status::completed, fixture::Status::running };
    v.weights = { { u"w"_s, 1.5 } };
    v.extra = QJsonObject { { u"free"_s, QJsonArray { 1, u"x"_s } } };

    // The plain iso8601 strategy is not in this list, since it cuts off milliseconds and the date
    // would not come back equal.
    for (const JsonDateStrategy dates :
        { JsonDateStrategy::secondsSinceReferenceDate, JsonDateStrategy::javaScriptISO8601 }) {
        const Result<QByteArray> bytes = encodeJson(v, { .prettyPrinted = true }, dates);
        QVERIFY(bytes);
        QVERIFY(!bytes->contains("\"absent\"")); // absent optionals are left out
        QVERIFY(bytes->contains("\"single\" : 0.1,"));
        const Result<fixture::Everything> back = decodeJson<fixture::Everything>(*bytes, dates);
        QVERIFY2(back, back ? "" : qPrintable(back.error().detailedDescription()));
        // Compared separately before the whole record, so that a failure in one of these two shows
        // the values.
        QCOMPARE(back->at, v.at);
        QCOMPARE(back->link, v.link);
        QVERIFY(*back == v);
    }
}

void tst_JsonCoding::upperCaseUuid()
{
    const QUuid id = QUuid::fromString(u"0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9"_s);
    // QUuid writes lower case itself, so the conversion has to raise the letters.
    QCOMPARE(toJson(id).toString(), u"0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9"_s);
    QCOMPARE(decodeJson<QUuid>("\"0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9\""), id);
}

// Each row gives a strategy, an instant, its exact text and the instant read back. The last column
// differs from the second only where the text cannot hold the fraction.
void tst_JsonCoding::dates_data()
{
    QTest::addColumn<JsonDateStrategy>("strategy");
    QTest::addColumn<qint64>("msecs"); // since the Unix epoch, UTC
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("readBack");

    const auto seconds = JsonDateStrategy::secondsSinceReferenceDate;
    const auto js = JsonDateStrategy::javaScriptISO8601;
    const auto iso = JsonDateStrategy::iso8601;
    const qint64 may1 = 1'714'566'605'000; // 2024-05-01T12:30:05Z

    // The reference date is 2001-01-01T00:00:00Z, which is 978307200 seconds after the Unix epoch,
    // so it is written as 0.
    QTest::newRow("reference date") << seconds << 978'307'200'000LL << "0"_ba << 978'307'200'000LL;
    // 1500 milliseconds after the reference date.
    QTest::newRow("fraction of seconds") << seconds << 978'307'201'500LL << "1.5"_ba << 978'307'201'500LL;
    // The Unix epoch lies before the reference date, hence the negative number.
    QTest::newRow("before reference") << seconds << 0LL << "-978307200"_ba << 0LL;
    QTest::newRow("milliseconds") << js << may1 + 123 << "\"2024-05-01T12:30:05.123Z\""_ba << may1 + 123;
    QTest::newRow("whole second gets zeros") << js << may1 << "\"2024-05-01T12:30:05.000Z\""_ba << may1;
    QTest::newRow("whole seconds") << iso << may1 << "\"2024-05-01T12:30:05Z\""_ba << may1;
    // The 999 milliseconds are dropped, not rounded up to the next second.
    QTest::newRow("fraction truncated") << iso << may1 + 999 << "\"2024-05-01T12:30:05Z\""_ba << may1;
    // Half a second before 1970 falls back to the start of its own second, -1000 ms. Cutting
    // towards zero would give 1970-01-01T00:00:00Z instead.
    QTest::newRow("truncated before 1970") << iso << -500LL << "\"1969-12-31T23:59:59Z\""_ba << -1000LL;
    // 2000 is a leap year because it divides by 400.
    QTest::newRow("leap day") << iso << 951'782'400'000LL << "\"2000-02-29T00:00:00Z\""_ba
                              << 951'782'400'000LL;
}

void tst_JsonCoding::dates()
{
    QFETCH(JsonDateStrategy, strategy);
    QFETCH(qint64, msecs);
    QFETCH(QByteArray, json);
    QFETCH(qint64, readBack);

    const QDateTime date = QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
    QCOMPARE(encodeJson(date, {}, strategy), json);
    // A date in another zone names the same instant.
    QCOMPARE(encodeJson(date.toOffsetFromUtc(7200), {}, strategy), json);
    const Result<QDateTime> back = decodeJson<QDateTime>(json, strategy);
    QVERIFY(back);
    QCOMPARE(back->toMSecsSinceEpoch(), readBack);
    // Dates come back in UTC, whatever zone they were written from.
    QCOMPARE(back->timeSpec(), Qt::UTC);
}

// Covers texts the writer does not produce. Valid rows name 12:30:05Z on one day, so only the
// milliseconds differ; the others name the expected kind of error.
void tst_JsonCoding::dateReading_data()
{
    QTest::addColumn<JsonDateStrategy>("strategy");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("kind"); // -1: reads as 2024-05-01T12:30:05Z plus the milliseconds column
    QTest::addColumn<int>("milliseconds");

    const auto seconds = JsonDateStrategy::secondsSinceReferenceDate;
    const auto js = JsonDateStrategy::javaScriptISO8601;
    const auto iso = JsonDateStrategy::iso8601;
    const int corrupt = int(DecodingErrorKind::dataCorrupted);
    const int mismatch = int(DecodingErrorKind::typeMismatch);

    // The two text strategies exclude each other: iso8601 refuses a fraction and javaScriptISO8601
    // demands one.
    QTest::newRow("iso rejects a fraction") << iso << "\"2024-05-01T12:30:05.123Z\""_ba << corrupt << 0;
    // 14:30:05 minus two hours is 12:30:05Z.
    QTest::newRow("iso offset") << iso << "\"2024-05-01T14:30:05+02:00\""_ba << -1 << 0;
    // A negative offset is added back: 10:00:05 plus 2:30 is 12:30:05Z.
    QTest::newRow("iso negative offset") << iso << "\"2024-05-01T10:00:05-02:30\""_ba << -1 << 0;
    QTest::newRow("iso without zone") << iso << "\"2024-05-01T12:30:05\""_ba << corrupt << 0;
    QTest::newRow("iso space separator") << iso << "\"2024-05-01 12:30:05Z\""_ba << corrupt << 0;
    QTest::newRow("iso lower-case z") << iso << "\"2024-05-01T12:30:05z\""_ba << corrupt << 0;
    // 2023 is not a leap year, and the date must not roll over to 1 March.
    QTest::newRow("iso no such day") << iso << "\"2023-02-29T12:30:05Z\""_ba << corrupt << 0;
    // Midnight written as hour 24 is refused, not moved to the next day.
    QTest::newRow("iso hour 24") << iso << "\"2024-05-01T24:00:00Z\""_ba << corrupt << 0;
    QTest::newRow("iso trailing text") << iso << "\"2024-05-01T12:30:05Zx\""_ba << corrupt << 0;
    QTest::newRow("iso number") << iso << "5"_ba << mismatch << 0;
    QTest::newRow("js requires a fraction") << js << "\"2024-05-01T12:30:05Z\""_ba << corrupt << 0;
    // One digit counts tenths, so .1 is 100 ms and not 1 ms.
    QTest::newRow("js one digit") << js << "\"2024-05-01T12:30:05.1Z\""_ba << -1 << 100;
    // Digits beyond the third are accepted and cut off, leaving 123 ms.
    QTest::newRow("js microseconds") << js << "\"2024-05-01T12:30:05.123456Z\""_ba << -1 << 123;
    QTest::newRow("js empty fraction") << js << "\"2024-05-01T12:30:05.Z\""_ba << corrupt << 0;
    QTest::newRow("seconds as text") << seconds << "\"0\""_ba << mismatch << 0;
    // A number is the right type, but this one is far beyond any instant that 64-bit milliseconds
    // can hold.
    QTest::newRow("seconds out of range") << seconds << "1e300"_ba << corrupt << 0;
}

void tst_JsonCoding::dateReading()
{
    QFETCH(JsonDateStrategy, strategy);
    QFETCH(QByteArray, json);
    QFETCH(int, kind);
    QFETCH(int, milliseconds);

    const Result<QDateTime> date = decodeJson<QDateTime>(json, strategy);
    if (kind < 0) {
        QVERIFY(date);
        QCOMPARE(date->toMSecsSinceEpoch(), 1'714'566'605'000 + milliseconds);
    } else {
        QVERIFY(!date);
        QCOMPARE(decodingErrorKind(date.error()), DecodingErrorKind(kind));
    }
}

void tst_JsonCoding::invalidValuesRefused()
{
    // A value JSON cannot hold fails the encoding instead of being written as
    // null that no reader of the record would accept.
    const std::vector<QDateTime> dates { QDateTime::currentDateTimeUtc(), QDateTime() };
    const Result<QByteArray> date = encodeJson(dates);
    QVERIFY(!date);
    QCOMPARE(encodingErrorKind(date.error()), EncodingErrorKind::invalidValue);
    QVERIFY(!encodeJson(QUrl()));
    // The failure belongs to that pass only.
    QVERIFY(encodeJson(QUrl(u"https://x"_s)));
}

// The input is parsed first, so the rows show what the writer makes of a value and not how the
// input was spelt.
void tst_JsonCoding::writerOutput_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("pretty");
    QTest::addColumn<bool>("slashes"); // withoutEscapingSlashes
    QTest::addColumn<QByteArray>("output");

    // Keys come out sorted, as QJsonObject keeps them, and slashes are escaped unless the
    // formatting turns that off.
    QTest::newRow("compact sorted") << R"({"b":[1,2],"a":"x/y"})"_ba << false << false
                                    << R"({"a":"x\/y","b":[1,2]})"_ba;
    QTest::newRow("slashes kept") << R"({"a":"Europe/Berlin"})"_ba << false << true
                                  << R"({"a":"Europe/Berlin"})"_ba;
    // Two spaces per level and a space on both sides of the colon.
    QTest::newRow("pretty")
        << R"({"b":[1,{"c":null}],"a":true})"_ba << true << false
        << "{\n  \"a\" : true,\n  \"b\" : [\n    1,\n    {\n      \"c\" : null\n    }\n  ]\n}"_ba;
    // Empty containers stay on one line even in pretty output.
    QTest::newRow("pretty empty containers")
        << R"({"a":[],"b":{}})"_ba << true << false << "{\n  \"a\" : [],\n  \"b\" : {}\n}"_ba;
    QTest::newRow("pretty fragment") << "5"_ba << true << false << "5"_ba;
    // JSON requires escapes only below U+0020, so U+007F is written as a raw byte; quotes,
    // backslashes, newline and tab get their short forms.
    QTest::newRow("escapes") << R"(["q\"b\\n\n\t\u0001\u001f\u007f"])"_ba << false << false
                             << R"(["q\"b\\n\n\t\u0001\u001f)"_ba + '\x7f' + R"("])"_ba;
    // The last two escapes form a surrogate pair and become one four-byte UTF-8 character.
    QTest::newRow("unicode raw") << "[\"\\u00e9\\u20ac\\ud83d\\ude00\"]"_ba << false << false
                                 << "[\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\"]"_ba;
    // Whole doubles lose their point, so 2.0 becomes 2. The integer 9007199254740993 is 2^53 + 1
    // and keeps all its digits, which a double could not do.
    QTest::newRow("numbers") << "[1.5,0.1,1e300,-3,2.0,9007199254740993,-0.000001,123456789.125]"_ba << false
                             << false << "[1.5,0.1,1e+300,-3,2,9007199254740993,-1e-06,123456789.125]"_ba;
    QTest::newRow("string fragment") << R"("a/b")"_ba << false << false << R"("a\/b")"_ba;
}

void tst_JsonCoding::writerOutput()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, pretty);
    QFETCH(bool, slashes);
    QFETCH(QByteArray, output);

    const Result<QJsonValue> value = parseJson(input);
    QVERIFY(value);
    const JsonOutputFormatting formatting { .prettyPrinted = pretty, .withoutEscapingSlashes = slashes };
    QCOMPARE(writeJson(*value, formatting), output);
    // The expected text must itself parse back to the same value, so escaping and spacing lose
    // nothing.
    QCOMPARE(parseJson(output), value);
}

void tst_JsonCoding::nonFiniteRefusedWithPath()
{
    // The infinite number sits under key b of the second element of a, which gives the path
    // a[1].b.
    const QJsonObject tree { { u"a"_s, QJsonArray { 1, QJsonObject { { u"b"_s, INFINITY } } } } };
    const Result<QByteArray> written = writeJson(tree);
    QVERIFY(!written);
    QCOMPARE(written.error().domain(), QString::fromLatin1(EncodingErrorDomain));
    QCOMPARE(encodingErrorKind(written.error()), EncodingErrorKind::invalidValue);
    QCOMPARE(codingPath(written.error()), u"a[1].b"_s);

    const Result<QByteArray> nan = encodeJson(std::vector<double> { 1, std::nan("") });
    QVERIFY(!nan);
    QCOMPARE(nan.error().localizedDescription(), u"Unable to encode Double.nan directly in JSON."_s);
    // With an array at the root, the path starts with the index and no key before it.
    QCOMPARE(codingPath(nan.error()), u"[1]"_s);

    // A lone surrogate has no UTF-8 form and is replaced, so the text stays valid.
    QCOMPARE(writeJson(QJsonArray { QString(QChar(0xd800)) }), "[\"\xef\xbf\xbd\"]"_ba);
}

void tst_JsonCoding::longArrays()
{
    // The writer sizes its buffer from the first elements; later ones that are
    // much longer, or nested long arrays, must still come out whole.
    QJsonArray outer;
    // The first 16 inner arrays hold one single-letter text. From then on each holds 90 texts of i
    // characters, two bytes each in UTF-8, so the last array takes over 35000 bytes.
    for (int i = 0; i < 200; ++i) {
        QJsonArray inner;
        for (int j = 0; j < (i < 16 ? 1 : 90); ++j)
            inner.append(i < 16 ? u"s"_s : QString(i, u'\u00e9'));
        outer.append(inner);
    }
    for (const bool pretty : { false, true }) {
        const Result<QByteArray> text = writeJson(outer, { .prettyPrinted = pretty });
        QVERIFY(text);
        QCOMPARE(parseJson(*text), QJsonValue(outer));
    }
}

// Lists texts by whether they form exactly one JSON value; the values themselves are checked in
// parsing().
void tst_JsonCoding::parsing_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");

    QTest::newRow("number fragment") << " 5 "_ba << true;
    QTest::newRow("string fragment") << "\"x\""_ba << true;
    QTest::newRow("null fragment") << "null"_ba << true;
    QTest::newRow("object") << "\n{\"a\":1}"_ba << true;
    QTest::newRow("empty") << ""_ba << false;
    QTest::newRow("blank") << "  "_ba << false;
    // Between brackets this would be a valid array, but of two elements, so the count has to be
    // checked as well.
    QTest::newRow("two values") << "1,2"_ba << false;
    // Between brackets this turns into [1],[2], and the text after the first array must not be
    // overlooked.
    QTest::newRow("escaping the wrapper") << "1],[2"_ba << false;
    QTest::newRow("unclosed") << "{\"a\":1"_ba << false;
    QTest::newRow("trailing garbage") << "[1] x"_ba << false;
    QTest::newRow("bare word") << "nope"_ba << false;
    // Fragments read as the one element of an array around them.
    QTest::newRow("true") << "\ttrue\r\n"_ba << true;
    QTest::newRow("cut literal") << "fals"_ba << false;
    QTest::newRow("negative zero") << "-0"_ba << true;
    QTest::newRow("big integer") << "9007199254740993"_ba << true;
    QTest::newRow("fraction") << "1.5e3"_ba << true;
    // Standard JSON wants a digit before the point. It is accepted here, and parsing() compares
    // the result with that of QJsonDocument.
    QTest::newRow("number forms of the document") << ".5"_ba << true;
    // Beyond the range of a double, which ends near 1.8e308; it is refused and not read as
    // infinity.
    QTest::newRow("out of range") << "1e400"_ba << false;
    QTest::newRow("escapes") << R"("\u00e9\/\n")"_ba << true;
    QTest::newRow("bad escape") << R"("ab\u12")"_ba << false;
    QTest::newRow("array of escaped texts") << R"(["a\"b",{"\u006b":"\ud83d x"}])"_ba << true;
    QTest::newRow("unclosed string") << "\"abc"_ba << false;
    // 0xC3 starts a two-byte sequence, and 0x28 cannot be its second byte.
    QTest::newRow("bad UTF-8") << "\"\xC3\x28\""_ba << false;
    // The length of 2 keeps the zero byte in the data, so it counts as trailing garbage.
    QTest::newRow("number then nul") << QByteArray("5\0", 2) << false;
    // A mebibyte of zero bytes, which is neither blank space nor a value.
    QTest::newRow("zero bytes") << QByteArray(1 << 20, '\0') << false;
}

void tst_JsonCoding::parsing()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);

    const Result<QJsonValue> value = parseJson(text);
    QCOMPARE(value.has_value(), valid);
    // Telling the type checks the text alike, and builds nothing of it.
    const Result<QJsonValue::Type> type = jsonValueType(text);
    QCOMPARE(type.has_value(), valid);
    if (!valid) {
        QCOMPARE(decodingErrorKind(value.error()), DecodingErrorKind::dataCorrupted);
        QCOMPARE(value.error().localizedDescription(), u"The given data was not valid JSON."_s);
        QCOMPARE(type.error().code(), value.error().code());
        return;
    }
    QCOMPARE(*type, value->type());
    // Objects and arrays are done at this point; only single values need the wrapped comparison
    // below.
    const QByteArray trimmed = text.trimmed();
    if (trimmed.startsWith('{') || trimmed.startsWith('['))
        return;
    // Takes QJsonDocument as the reference for fragments: the text is put inside an array and the
    // one element compared with the result of parseJson.
    const QJsonArray wrapped = QJsonDocument::fromJson("[" + text + "]").array();
    QCOMPARE(wrapped.size(), 1);
    QCOMPARE(value->toVariant(), wrapped.first().toVariant());
    // Equal numbers may still be stored differently, so the types are compared too, which tells an
    // integer from a double.
    QCOMPARE(value->toVariant().metaType(), wrapped.first().toVariant().metaType());
}

// A scope sets the date strategy for conversions made while it lives. A call to encodeJson uses
// its own strategy inside it and must leave the outer one in force.
void tst_JsonCoding::nestedScopes()
{
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(978'307'200'000, Qt::UTC);
    JsonCodingScope outer(JsonDateStrategy::iso8601);
    // The default strategy counts seconds from the reference date, which is this very instant, so
    // the result is 0 despite the iso8601 scope.
    QCOMPARE(encodeJson(date), "0"_ba); // the call's own strategy
    QCOMPARE(currentJsonDateStrategy(), JsonDateStrategy::iso8601);
    // A direct toJson call takes no strategy and so follows the enclosing scope.
    QCOMPARE(toJson(date).toString(), u"2001-01-01T00:00:00Z"_s);
}

QTEST_GUILESS_MAIN(tst_JsonCoding)
#include "tst_JsonCoding.moc"
