/*
 * Converts Qt values to and from JSON values, and parses JSON text into such values. Each fromJson
 * here checks type and content before it assigns `out`, so a failure leaves `out` as it was. A
 * toJson has no way to return an error, so those for dates and URLs report it on the side and
 * return null; encodeJson collects the report from its JsonCodingScope afterwards. The form of a
 * date comes from currentJsonDateStrategy(), not from a parameter. Text goes through parseJson,
 * which chooses between QJsonDocument and the pull reader.
 */
#include "Vodoziriru/Extensions/JsonCoding.h"

#include "Vodoziriru/Extensions/ISO8601DateFormatter.h"
#include "Vodoziriru/Extensions/JavaScriptISO8601DateFormatter.h"
#include "Vodoziriru/Extensions/JsonPullReader.h"

#include <QJsonDocument>

#include <charconv>
#include <cmath>

using namespace Qt::StringLiterals;

namespace Vodoziriru {

namespace {
// Seconds between the Unix epoch and 2001-01-01T00:00:00Z.
constexpr qint64 referenceDateOffsetMSecs = 978'307'200'000;

const ISO8601DateFormatter &wholeSecondsFormatter()
{
    static const ISO8601DateFormatter formatter(ISO8601DateFormatter::Fraction::none);
    return formatter;
}

QString numberText(const QJsonValue &json)
{
    // Whole numbers are printed as integers because to_chars picks the shorter form and would turn
    // 100000.0 into "1e+05". Other numbers get the shortest text that reads back the same.
    if (const std::optional<qint64> integer = detail::exactJsonInteger(json))
        return QString::number(*integer);
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, json.toDouble());
    return QString::fromLatin1(text, written.ptr - text);
}

Error doesNotFit(const QJsonValue &json, QLatin1StringView typeName)
{
    return dataCorruptedError(
        u"Parsed JSON number <%1> does not fit in %2."_s.arg(numberText(json), typeName));
}

// The checks every scalar shares: null is valueNotFound, another JSON type typeMismatch.
std::optional<Error> expect(const QJsonValue &json, QJsonValue::Type type, QLatin1StringView typeName)
{
    if (json.type() == type)
        return std::nullopt;
    // Undefined is what Qt gives for a missing object member, so an absent value and a null one
    // are reported alike.
    if (json.isNull() || json.isUndefined())
        return valueNotFoundError(typeName);
    return typeMismatchError(typeName, json);
}
} // namespace

std::optional<qint64> detail::exactJsonInteger(const QJsonValue &json)
{
    // toInteger() cannot tell its fallback from a stored value, and answers the
    // lowest integer for NaN; a second fallback settles the first case.
    if (!std::isfinite(json.toDouble()))
        return std::nullopt;
    constexpr qint64 probe = std::numeric_limits<qint64>::min();
    const qint64 value = json.toInteger(probe);
    // For 1.5 both calls return their fallbacks, the lowest integer and then 0, so there is no
    // value. For a stored lowest integer both calls return that integer, and it is accepted.
    if (value != probe || json.toInteger(0) == probe)
        return value;
    return std::nullopt;
}

QLatin1StringView detail::plainTypeName(std::string_view functionName)
{
    // The compiler's signature reads "... [with T = ns::Name<ns::Arg>; ...]".
    const size_t from = functionName.find("T = ");
    if (from == std::string_view::npos)
        return "value"_L1;
    std::string_view name = functionName.substr(from + 4);
    // Counts open angle brackets so that separators inside template arguments are passed over. For
    // "ns::Name<ns::Arg>;" the start moves behind the first "::", the inner one is ignored, and
    // the result is "Name<ns::Arg>".
    int depth = 0;
    size_t start = 0;
    size_t end = 0;
    for (; end < name.size(); ++end) {
        const char c = name[end];
        if (c == '<')
            ++depth;
        else if (c == '>')
            --depth;
        else if (depth == 0 && (c == ';' || c == ']'))
            break;
        else if (depth == 0 && c == ':' && end + 1 < name.size() && name[end + 1] == ':')
            start = end + 2;
    }
    name = name.substr(start, end - start);
    // The result points into `functionName` and copies nothing, so that text must outlive it.
    // compilerTypeName passes the text of a std::source_location, which lasts for the whole
    // program.
    return QLatin1StringView(name.data(), qsizetype(name.size()));
}

QJsonValue toJson(bool value)
{
    return QJsonValue(value);
}

QJsonValue toJson(double value)
{
    return QJsonValue(value);
}

QJsonValue toJson(float value)
{
    // The float's shortest decimal read back as a double, so 0.1f is written as 0.1.
    char text[32];
    // Widening 0.1f directly would give 0.10000000149011612, digits that the float never stood
    // for.
    const auto written = std::to_chars(text, text + sizeof text, value);
    double widened = value;
    std::from_chars(text, written.ptr, widened);
    return QJsonValue(widened);
}

QJsonValue toJson(const QString &value)
{
    return QJsonValue(value);
}

QJsonValue toJson(const QByteArray &value)
{
    return QJsonValue(QString::fromLatin1(value.toBase64()));
}

std::array<char, 36> uuidText(const QUuid &value)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    // Takes the integer fields apart with the highest byte first, the order in which the text
    // shows them, whatever the machine's byte order.
    const uchar bytes[16] = { uchar(value.data1 >> 24), uchar(value.data1 >> 16), uchar(value.data1 >> 8),
        uchar(value.data1), uchar(value.data2 >> 8), uchar(value.data2), uchar(value.data3 >> 8),
        uchar(value.data3), value.data4[0], value.data4[1], value.data4[2], value.data4[3], value.data4[4],
        value.data4[5], value.data4[6], value.data4[7] };
    std::array<char, 36> text;
    char *p = text.data();
    for (int i = 0; i < 16; ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 give the groups of 8-4-4-4-12. The 32 digits and 4
        // hyphens fill the array exactly, with no terminating zero, so users must pass the size
        // along.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            *p++ = '-';
        *p++ = hex[bytes[i] >> 4];
        *p++ = hex[bytes[i] & 0xf];
    }
    return text;
}

QJsonValue toJson(const QUuid &value)
{
    const std::array<char, 36> text = uuidText(value);
    return QJsonValue(QLatin1StringView(text.data(), qsizetype(text.size())));
}

Error invalidDateEncodingError()
{
    return encodingError(EncodingErrorKind::invalidValue, {}, u"Unable to encode an invalid date."_s);
}

QJsonValue toJson(const QDateTime &value)
{
    if (!value.isValid()) {
        // The null returned here only fills the place: encodeJson asks its scope for a failure
        // after toJson has finished and then returns the error instead of any text.
        reportJsonEncodingFailure(invalidDateEncodingError());
        return QJsonValue(QJsonValue::Null);
    }
    switch (currentJsonDateStrategy()) {
    case JsonDateStrategy::secondsSinceReferenceDate:
        // Seconds as a double, with milliseconds as the fraction: 1.5 seconds after the start of
        // 2001 is 978'307'201'500 - 978'307'200'000 = 1500, written as 1.5.
        return QJsonValue(double(value.toMSecsSinceEpoch() - referenceDateOffsetMSecs) / 1000.0);
    case JsonDateStrategy::javaScriptISO8601:
        return JavaScriptISO8601DateFormatter::encode(value);
    case JsonDateStrategy::iso8601:
        break;
    }
    char text[ISO8601DateFormatter::maxLength];
    return QJsonValue(QLatin1StringView(text, wholeSecondsFormatter().write(value, text)));
}

QJsonValue toJson(const QUrl &value)
{
    // Handled like an invalid date: the failure is reported on the side and null takes the value's
    // place.
    if (!value.isValid() || value.isEmpty()) {
        reportJsonEncodingFailure(
            encodingError(EncodingErrorKind::invalidValue, {}, u"Unable to encode an invalid URL."_s));
        return QJsonValue(QJsonValue::Null);
    }
    return QJsonValue(value.toString(QUrl::FullyEncoded));
}

// This overload and the next two pass raw JSON through unchanged, so that the generic containers,
// which call toJson on each element, can hold it too.
QJsonValue toJson(const QJsonValue &value)
{
    return value;
}

QJsonValue toJson(const QJsonObject &value)
{
    return QJsonValue(value);
}

QJsonValue toJson(const QJsonArray &value)
{
    return QJsonValue(value);
}

Result<void> fromJson(const QJsonValue &json, bool &out)
{
    if (auto e = expect(json, QJsonValue::Bool, jsonTypeName<bool>()))
        return std::unexpected(std::move(*e));
    out = json.toBool();
    return {};
}

Result<void> fromJson(const QJsonValue &json, double &out)
{
    if (auto e = expect(json, QJsonValue::Double, jsonTypeName<double>()))
        return std::unexpected(std::move(*e));
    out = json.toDouble();
    return {};
}

Result<void> fromJson(const QJsonValue &json, float &out)
{
    if (auto e = expect(json, QJsonValue::Double, jsonTypeName<float>()))
        return std::unexpected(std::move(*e));
    const double value = json.toDouble();
    // Checked before the cast, because converting a double beyond the float range is undefined.
    // 1e39 is refused, while a value such as 0.1 is just rounded to the nearest float.
    if (std::abs(value) > double(std::numeric_limits<float>::max()))
        return std::unexpected(doesNotFit(json, jsonTypeName<float>()));
    out = float(value);
    return {};
}

Result<void> fromJson(const QJsonValue &json, QString &out)
{
    if (auto e = expect(json, QJsonValue::String, jsonTypeName<QString>()))
        return std::unexpected(std::move(*e));
    out = json.toString();
    return {};
}

Result<void> fromJson(const QJsonValue &json, QByteArray &out)
{
    if (auto e = expect(json, QJsonValue::String, jsonTypeName<QString>()))
        return std::unexpected(std::move(*e));
    const QString text = json.toString();
    // Tested before toLatin1(), which cannot represent characters above U+00FF.
    for (const QChar c : text) {
        if (c.unicode() > 0x7f)
            return std::unexpected(dataCorruptedError(u"Encountered Data is not valid Base64."_s));
    }
    // Without the abort option Qt skips characters outside the Base64 alphabet and decodes the
    // rest. Empty text is valid and gives empty data.
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::unexpected(dataCorruptedError(u"Encountered Data is not valid Base64."_s));
    out = std::move(*decoded);
    return {};
}

namespace {
int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

template <class View> std::optional<QUuid> readUuid(View text)
{
    // The length check comes first because the loop below reads at fixed positions without testing
    // the bounds again.
    if (text.size() != 36)
        return std::nullopt;
    char bytes[16];
    int n = 0;
    for (qsizetype i = 0; i < 36;) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i].unicode() != u'-')
                return std::nullopt;
            ++i;
            continue;
        }
        // The groups all have an even number of digits, so a pair never straddles a hyphen, and i
        // + 1 is at most 35. The 32 digits fill the 16 bytes exactly; "4F" becomes 4 << 4 | 15 =
        // 79.
        const int high = hexValue(text[i].unicode());
        const int low = hexValue(text[i + 1].unicode());
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes[n++] = char(high << 4 | low);
        i += 2;
    }
    // Takes the highest byte of each field first, the same order in which uuidText writes them.
    return QUuid::fromRfc4122(QByteArrayView(bytes, 16));
}
} // namespace

std::optional<QUuid> uuidFromText(QStringView text)
{
    return readUuid(text);
}

std::optional<QUuid> uuidFromText(QLatin1StringView text)
{
    return readUuid(text);
}

Result<void> fromJson(const QJsonValue &json, QUuid &out)
{
    if (auto e = expect(json, QJsonValue::String, jsonTypeName<QString>()))
        return std::unexpected(std::move(*e));
    const std::optional<QUuid> id = uuidFromText(json.toString());
    if (!id)
        return std::unexpected(dataCorruptedError(u"Attempted to decode UUID from invalid UUID string."_s));
    out = *id;
    return {};
}

Result<void> fromJson(const QJsonValue &json, QDateTime &out)
{
    // The strategy decides which JSON type is expected: a number here, a string for the two text
    // forms below.
    if (currentJsonDateStrategy() == JsonDateStrategy::secondsSinceReferenceDate) {
        if (auto e = expect(json, QJsonValue::Double, jsonTypeName<double>()))
            return std::unexpected(std::move(*e));
        // Rounding picks the nearest millisecond, since the product may fall just beside a whole
        // number. The range test is written as a negation so that NaN fails it too, and its limit
        // leaves room for adding the reference offset without overflow.
        const double msecs = std::round(json.toDouble() * 1000.0);
        // Beyond this the milliseconds no longer fit the date's 64-bit count.
        if (!(std::abs(msecs) < 9.0e18))
            return std::unexpected(dataCorruptedError(u"Date is out of the representable range."_s));
        out = QDateTime::fromMSecsSinceEpoch(qint64(msecs) + referenceDateOffsetMSecs, Qt::UTC);
        return {};
    }
    if (auto e = expect(json, QJsonValue::String, jsonTypeName<QString>()))
        return std::unexpected(std::move(*e));
    // The two formatters are strict in opposite ways: the JavaScript one requires a fraction and
    // the whole-seconds one rejects it, so neither reads texts written by the other.
    const bool fractional = currentJsonDateStrategy() == JsonDateStrategy::javaScriptISO8601;
    const ISO8601DateFormatter &formatter
        = fractional ? JavaScriptISO8601DateFormatter::formatter() : wholeSecondsFormatter();
    std::optional<QDateTime> date = formatter.date(json.toString());
    if (!date)
        return std::unexpected(dataCorruptedError(fractional
                ? u"Expected date string to be ISO8601-formatted with fractional seconds."_s
                : u"Expected date string to be ISO8601-formatted."_s));
    out = std::move(*date);
    return {};
}

Result<void> fromJson(const QJsonValue &json, QUrl &out)
{
    if (auto e = expect(json, QJsonValue::String, jsonTypeName<QString>()))
        return std::unexpected(std::move(*e));
    const QString text = json.toString();
    // Strict mode refuses malformed text that the default mode would try to repair. A relative
    // reference such as "a/b" still counts as valid.
    QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid())
        return std::unexpected(dataCorruptedError(u"Invalid URL string."_s));
    out = std::move(url);
    return {};
}

// Takes any JSON value, null included, and cannot fail, unlike the scalar overloads above.
Result<void> fromJson(const QJsonValue &json, QJsonValue &out)
{
    out = json;
    return {};
}

Result<void> fromJson(const QJsonValue &json, QJsonObject &out)
{
    Result<QJsonObject> object = detail::jsonObject(json);
    if (!object)
        return std::unexpected(std::move(object.error()));
    out = std::move(*object);
    return {};
}

Result<void> fromJson(const QJsonValue &json, QJsonArray &out)
{
    Result<QJsonArray> array = detail::jsonArray(json);
    if (!array)
        return std::unexpected(std::move(array.error()));
    out = std::move(*array);
    return {};
}

Result<void> decodeJsonInteger(
    const QJsonValue &json, qint64 min, qint64 max, QLatin1StringView typeName, qint64 &out)
{
    if (auto e = expect(json, QJsonValue::Double, typeName))
        return std::unexpected(std::move(*e));
    // A number with a fraction has no exact integer and fails like one out of range. For Int8 the
    // bounds are -128 and 127, so 300 is refused and 2.0 is read as 2.
    const std::optional<qint64> value = detail::exactJsonInteger(json);
    if (!value || *value < min || *value > max)
        return std::unexpected(doesNotFit(json, typeName));
    out = *value;
    return {};
}

Result<void> decodeJsonInteger(const QJsonValue &json, quint64 max, QLatin1StringView typeName, quint64 &out)
{
    if (auto e = expect(json, QJsonValue::Double, typeName))
        return std::unexpected(std::move(*e));
    // Numbers within the signed range are settled here in exact integer arithmetic, so -1 is
    // refused at once. Fractions and larger numbers go on to the double.
    if (const std::optional<qint64> value = detail::exactJsonInteger(json)) {
        if (*value < 0 || quint64(*value) > max)
            return std::unexpected(doesNotFit(json, typeName));
        out = quint64(*value);
        return {};
    }
    // Above the signed range the reader holds the number as a double.
    const double d = json.toDouble();
    // The limit is 2 to the power 64, the first value that quint64 cannot hold. It must be tested
    // before the casts, since converting a double outside the range is undefined.
    // 9223372036854775808, one above the signed maximum, passes for a UInt64.
    if (!std::isfinite(d) || d != std::floor(d) || d < 0 || d >= 18446744073709551616.0 || quint64(d) > max)
        return std::unexpected(doesNotFit(json, typeName));
    out = quint64(d);
    return {};
}

Error unknownRawTextError(QLatin1StringView typeName, const QString &text)
{
    // Both texts go in through one arg() call, so a place marker inside the first is not replaced
    // by the second.
    return dataCorruptedError(u"Cannot initialize %1 from invalid String value %2"_s.arg(typeName, text));
}

Result<QJsonArray> detail::jsonArray(const QJsonValue &json)
{
    if (auto e = expect(json, QJsonValue::Array, jsonTypeName<QJsonArray>()))
        return std::unexpected(std::move(*e));
    return json.toArray();
}

Result<QJsonObject> detail::jsonObject(const QJsonValue &json)
{
    if (auto e = expect(json, QJsonValue::Object, jsonTypeName<QJsonObject>()))
        return std::unexpected(std::move(*e));
    return json.toObject();
}

// JSON allows just these four; std::isspace would also accept vertical tabs and form feeds.
static bool isJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The one value of a text that holds no object or array, read in place: a
// copy of a large text that is not JSON would cost its size again. A read
// that fails stops the reader, and finish() reports it.
static Result<QJsonValue> parseLoneValue(const QByteArray &data)
{
    JsonPullReader reader(data, JsonPullReader::Outermost::anyValue);
    QJsonValue value;
    // When peek() finds no value, the object case is used to read nothing. parseJson sends real
    // objects and arrays elsewhere, so that case is free for this.
    switch (reader.peek().value_or(JsonPullReader::Type::object)) {
    case JsonPullReader::Type::null:
        if (reader.readNull())
            value = QJsonValue(QJsonValue::Null);
        break;
    case JsonPullReader::Type::boolean: {
        bool flag = false;
        if (reader.readBool(flag))
            value = flag;
        break;
    }
    case JsonPullReader::Type::number: {
        JsonPullReader::Number number;
        if (reader.readNumber(number))
            value = number.integer ? QJsonValue(*number.integer) : QJsonValue(number.value);
        // An integer is stored as one, which keeps all 64 bits; a double would lose digits beyond
        // 2 to the power 53.
        break;
    }
    case JsonPullReader::Type::string: {
        JsonPullReader::String text;
        if (reader.readString(text))
            value = text.toString();
        break;
    }
    case JsonPullReader::Type::object: // no value starts there
    case JsonPullReader::Type::array:
        break;
    }
    // Must run before `value` is returned: after a failed read `value` is still the default null,
    // which would pass for a JSON null.
    if (Result<void> finished = reader.finish(); !finished)
        return std::unexpected(std::move(finished.error()));
    return value;
}

Result<QJsonValue::Type> jsonValueType(const QByteArray &data)
{
    JsonPullReader reader(data, JsonPullReader::Outermost::anyValue);
    const std::optional<JsonPullReader::Type> type = reader.peek();
    if (type)
        reader.skipValue();
    if (Result<void> finished = reader.finish(); !finished)
        return std::unexpected(std::move(finished.error()));
    // `type` is dereferenced without a test, which relies on finish() having failed whenever
    // peek() gave no type.
    switch (*type) {
    case JsonPullReader::Type::null:
        return QJsonValue::Null;
    case JsonPullReader::Type::boolean:
        return QJsonValue::Bool;
    case JsonPullReader::Type::number:
        return QJsonValue::Double;
    case JsonPullReader::Type::string:
        return QJsonValue::String;
    case JsonPullReader::Type::array:
        return QJsonValue::Array;
    case JsonPullReader::Type::object:
        break;
    }
    return QJsonValue::Object;
}

Result<QJsonValue> parseJson(const QByteArray &data)
{
    qsizetype first = 0;
    // Only the first byte that is not a space decides the route: "  [1]" goes to QJsonDocument and
    // "5" to parseLoneValue. Empty or blank data holds no container and takes the second route as
    // well.
    while (first < data.size() && isJsonSpace(data[first]))
        ++first;
    const bool container = first < data.size() && (data[first] == '{' || data[first] == '[');
    if (!container)
        return parseLoneValue(data);

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError)
        return std::unexpected(jsonSyntaxError(error));
    // With syntax errors already returned, a document that is not an object must be an array.
    return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
}

} // namespace Vodoziriru
