/*
 * Holds the pull reader to the behaviour of `QJsonDocument`: both get the same bytes and must
 * agree on whether they are valid and, if so, on every value. `readBack` drives the reader through
 * a whole value and rebuilds it as a `QJsonValue`, and `same` compares that with Qt's result more
 * strictly than `==` would. One table of texts feeds both the reading and the skipping test. Two
 * further tests cover what Qt can't serve as a model for: the reader's state after an error and
 * the ASCII view of strings.
 */
#include "Vodoziriru/Extensions/JsonPullReader.h"

#include "Vodoziriru/Extensions/JsonCoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Vodoziriru;
using namespace Qt::StringLiterals;

namespace {

// The value the reader reads, built as a document would hold it; nothing once
// the reader failed.
std::optional<QJsonValue> readBack(JsonPullReader &r)
{
    // Peeking picks the read call that fits. It gives nothing when no value can start here, which
    // ends the recursion at every level above.
    const std::optional<JsonPullReader::Type> type = r.peek();
    if (!type)
        return std::nullopt;
    switch (*type) {
    case JsonPullReader::Type::null:
        if (!r.readNull())
            return std::nullopt;
        return QJsonValue(QJsonValue::Null);
    case JsonPullReader::Type::boolean: {
        bool b = false;
        if (!r.readBool(b))
            return std::nullopt;
        return QJsonValue(b);
    }
    case JsonPullReader::Type::number: {
        JsonPullReader::Number n;
        if (!r.readNumber(n))
            return std::nullopt;
        // Prefers the exact integer where there is one: 9007199254740993 as a double would round
        // to 9007199254740992.
        return n.integer ? QJsonValue(*n.integer) : QJsonValue(n.value);
    }
    case JsonPullReader::Type::string: {
        JsonPullReader::String s;
        if (!r.readString(s))
            return std::nullopt;
        return QJsonValue(s.toString());
    }
    case JsonPullReader::Type::array: {
        QJsonArray array;
        r.enterArray();
        // `nextElement` returns false both at the closing bracket and on an error, so `failed()`
        // has to be asked after the loop. Otherwise a broken array such as `[1 2]` would pass as
        // `[1]`.
        while (r.nextElement()) {
            const std::optional<QJsonValue> element = readBack(r);
            if (!element)
                return std::nullopt;
            array.append(*element);
        }
        if (r.failed())
            return std::nullopt;
        return array;
    }
    case JsonPullReader::Type::object: {
        QJsonObject object;
        r.enterObject();
        JsonPullReader::String key;
        while (r.nextMember(key)) {
            // Taken out before the value is read, so the name doesn't depend on what the reader
            // does next. Nested objects use a `key` of their own.
            const QString name = key.toString();
            const std::optional<QJsonValue> member = readBack(r);
            if (!member)
                return std::nullopt;
            object.insert(name, *member); // the last of a repeated key stays
        }
        // As for arrays, the loop also ends on an error, and a partly filled object must not be
        // returned.
        if (r.failed())
            return std::nullopt;
        return object;
    }
    }
    return std::nullopt;
}

// Equal as stored: same types, numbers alike as integers and as doubles,
// strings unit for unit.
bool same(const QJsonValue &a, const QJsonValue &b)
{
    // Integers and doubles share the type `Double`, so this check doesn't tell them apart; the
    // case below does.
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case QJsonValue::Double:
        // Neither half is enough alone. As doubles, 9007199254740993 and 9007199254740992 are
        // equal, so integers are compared as such. For the rest, 17 significant digits tell any
        // two finite doubles apart, and the text also separates -0 from 0, which `==` would not.
        return detail::exactJsonInteger(a) == detail::exactJsonInteger(b)
            && QByteArray::number(a.toDouble(), 'g', 17) == QByteArray::number(b.toDouble(), 'g', 17);
    case QJsonValue::Array: {
        const QJsonArray x = a.toArray(), y = b.toArray();
        // Must come before the loop, which uses the indexes of `x` on `y` too.
        if (x.size() != y.size())
            return false;
        for (qsizetype i = 0; i < x.size(); ++i) {
            if (!same(x[i], y[i]))
                return false;
        }
        return true;
    }
    case QJsonValue::Object: {
        const QJsonObject x = a.toObject(), y = b.toObject();
        // `keys()` is sorted, so the order in which members were inserted has no effect.
        if (x.keys() != y.keys())
            return false;
        for (const QString &key : x.keys()) {
            if (!same(x[key], y[key]))
                return false;
        }
        return true;
    }
    default:
        return a == b;
    }
}

} // namespace

class tst_JsonPullReader : public QObject
{
    Q_OBJECT
private slots:
    void readsAsTheDocumentReader_data();
    void readsAsTheDocumentReader();
    void skipsWhatItAccepts_data() { readsAsTheDocumentReader_data(); }
    void skipsWhatItAccepts();
    void stopsAtTheFirstError();
    void asciiViewOfStrings_data();
    void asciiViewOfStrings();
};

// Each row is only a text, with no expected outcome, because the tests ask `QJsonDocument` for it.
// A new case therefore needs just one more string, and it runs in both tests.
void tst_JsonPullReader::readsAsTheDocumentReader_data()
{
    QTest::addColumn<QByteArray>("json");
    const char *const texts[] = {
        // structure
        "[]",
        "{}",
        " [ 1 , 2 ] \n",
        "[1,]",
        "[,1]",
        "[1,,2]",
        "[1 2]",
        "{\"a\":1,}",
        "{,}",
        "{a:1}",
        "{\"a\"}",
        "{\"a\" 1}",
        "{\"a\":1 \"b\":2}",
        "[\"a\"\"b\"]",
        "[",
        "{\"a\":",
        "[1]]",
        "[1] x",
        "[1]\x0c",
        "\x0c[1]",
        "[1]\n\t\r ",
        "{\"a\":1,\"b\":{\"c\":[true,false,null]},\"a\":[2]}",
        "[\"\\u0061\",{\"\\u0061\":1,\"a\":2}]",
        // literals
        "[true]",
        "[tru]",
        "[truex]",
        "[nul]",
        "[null ]",
        "[False]",
        // numbers
        "[0]",
        "[-0]",
        "[01]",
        "[-01]",
        "[-]",
        "[+1]",
        "[1.]",
        "[.5]",
        "[-.5]",
        "[.]",
        "[1.e5]",
        "[1e]",
        "[1e+]",
        "[1E5]",
        "[1.5E+3]",
        "[-1.5e-3]",
        "[2.0]",
        "[1e400]",
        "[-1e400]",
        "[1e-400]",
        "[2e-324]",
        "[3e-324]",
        "[0e999]",
        "[1.7976931348623157e308]",
        "[1.7976931348623159e308]",
        "[9223372036854775807]",
        "[9223372036854775808]",
        "[-9223372036854775808]",
        "[-9223372036854775809]",
        "[9007199254740993]",
        "[9007199254740993.0]",
        "[123456789012345678901234567890]",
        "[1.5.3]",
        "[0x10]",
        "[NaN]",
        "[Infinity]",
        // strings and escapes
        "[\"\"]",
        "[\"plain\"]",
        "[\"\\u00e9\"]",
        "[\"\\uD83D\\uDE00\"]",
        "[\"\\ud83d\"]",
        "[\"\\ude00\\ud83d\"]",
        "[\"\\u12\"]",
        "[\"\\u00\"]",
        "[\"\\u12G4\"]",
        "[\"\\q\\U0041\"]",
        "[\"\\/\\\"\\\\\\b\\f\\n\\r\\t\"]",
        "[\"\\u0000\"]",
        "[\"\x01\t\n\x7f\"]",
        "[\"\\\"]",
        "[\"abc",
        "[\"\\",
        "[\"Europe\\/Berlin\"]",
        // UTF-8
        "[\"caf\xC3\xA9\"]",
        "[\"\xF0\x9F\x98\x80\"]",
        "[\"\xC3\x28\"]",
        "[\"\xC0\x80\"]",
        "[\"\xC1\xBF\"]",
        "[\"\xE0\x9F\xBF\"]",
        "[\"\xED\xA0\x80\"]",
        "[\"\xF0\x80\x80\x80\"]",
        "[\"\xF4\x90\x80\x80\"]",
        "[\"\xF8\x88\x80\x80\x80\"]",
        "[\"\xC2\"]",
        "[\"\xE2\x82\"]",
        "[\"\x80\"]",
        "[\"\xEF\xBF\xBE\"]",
        "[\"\xF4\x8F\xBF\xBF\"]",
        "[\"\\\xA9\"]",
        "[\"\\\xC3\xA9\"]",
        "[\"\xEF\xBB\xBFx\"]",
        "[\"\xEF\xBB\xBF\xEF\xBB\xBFx\"]",
        "[\"\xEF\xBB\xBF\\u0041\"]",
        "[\"\\u0041\xEF\xBB\xBF\"]",
        "[\"\\/\xEF\xBB\xBFx\"]",
        "{\"\xC3\xA9\":1}",
        "[\xC3\xA9]",
        // the outermost value
        "1",
        " -2.5 ",
        "\"text\"",
        "true",
        "null",
    };
    // The text doubles as the row name, so a failure shows its input.
    for (const char *text : texts)
        QTest::newRow(text) << QByteArray(text);
    // The length is given because a plain C string would end at the NUL, and these rows couldn't
    // go in the table above. `{}` and the NUL make 3 bytes.
    QTest::newRow("nul after the value") << QByteArray("{}\0", 3);
    QTest::newRow("nul in a string") << QByteArray("[\"a\0b\"]", 7);
    // One depth on each side of Qt's nesting limit of 1024, so the reader must stop at the same
    // level.
    for (int depth : { 1024, 1025 }) {
        QTest::addRow("arrays %d deep", depth) << QByteArray(depth, '[') + QByteArray(depth, ']');
        QByteArray objects;
        for (int i = 0; i < depth; ++i)
            objects += "{\"a\":";
        // The innermost member needs a value: a depth of 2 would give `{"a":{"a":1}}`.
        QTest::addRow("objects %d deep", depth) << objects + "1" + QByteArray(depth, '}');
    }
}

void tst_JsonPullReader::readsAsTheDocumentReader()
{
    QFETCH(QByteArray, json);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    JsonPullReader reader(json);
    const std::optional<QJsonValue> read = readBack(reader);
    // `finish` is needed to judge what follows the value. For `[1]]` the value itself reads well
    // as `[1]`, and only the extra bracket makes the text invalid.
    const bool accepted = read && reader.finish().has_value();
    QCOMPARE(accepted, error.error == QJsonParseError::NoError);
    if (accepted) {
        // A document has an array or an object at its root, so these two cases are enough once the
        // text was accepted.
        const QJsonValue expected
            = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
        QVERIFY(same(*read, expected));
    }
}

void tst_JsonPullReader::skipsWhatItAccepts()
{
    QFETCH(QByteArray, json);
    JsonPullReader reader(json);
    // Skipping still has to check the text: `[nul]` must be refused although no value is asked
    // for.
    const bool skipped = reader.skipValue() && reader.finish().has_value();
    // `fromJson` returns a null document when parsing fails.
    QCOMPARE(skipped, !QJsonDocument::fromJson(json).isNull());
}

void tst_JsonPullReader::stopsAtTheFirstError()
{
    JsonPullReader reader("[1, x, 2]");
    JsonPullReader::Number n;
    QVERIFY(reader.enterArray());
    QVERIFY(reader.nextElement());
    QVERIFY(reader.readNumber(n));
    // The comma is passed and an element is announced; that `x` starts no value shows only in the
    // `peek` after it.
    QVERIFY(reader.nextElement());
    QVERIFY(!reader.peek());
    // The error stays: later calls fail too and don't move on to the `2`, and `finish` reports it
    // at the end.
    QVERIFY(!reader.nextElement());
    QVERIFY(!reader.readNumber(n));
    const Result<void> finished = reader.finish();
    QVERIFY(!finished);
    QCOMPARE(decodingErrorKind(finished.error()), DecodingErrorKind::dataCorrupted);
    QCOMPARE(finished.error().localizedDescription(), u"The given data was not valid JSON."_s);
}

void tst_JsonPullReader::asciiViewOfStrings_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("ascii"); // null for none
    QTest::newRow("plain") << QByteArray("\"2024-03-05\"") << u"2024-03-05"_s;
    QTest::newRow("escaped ASCII") << QByteArray("\"Europe\\/Berlin\\u0021\"") << u"Europe/Berlin!"_s;
    // An empty literal is not a null string, so this row expects a view of length 0, unlike the
    // rows with `QString()`.
    QTest::newRow("empty") << QByteArray("\"\"") << u""_s;
    QTest::newRow("UTF-8") << QByteArray("\"caf\xC3\xA9\"") << QString();
    // All bytes of the input are ASCII, but the decoded `é` is not, so there must be no view.
    QTest::newRow("escaped non-ASCII") << QByteArray("\"caf\\u00e9\"") << QString();
}

void tst_JsonPullReader::asciiViewOfStrings()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, ascii);
    // Wrapped in an array so that `QJsonDocument` can read the same bytes for the comparison at
    // the end.
    const QByteArray inArray = "[" + json + "]";
    JsonPullReader reader(inArray);
    JsonPullReader::String s;
    QVERIFY(reader.enterArray() && reader.nextElement());
    QVERIFY(reader.readString(s));
    QCOMPARE(s.ascii().has_value(), !ascii.isNull());
    if (s.ascii())
        QCOMPARE(QString(*s.ascii()), ascii);
    // `toString` must give the full text whether or not there is an ASCII view.
    QCOMPARE(s.toString(), QJsonDocument::fromJson(inArray).array().first().toString());
}

QTEST_GUILESS_MAIN(tst_JsonPullReader)
#include "tst_JsonPullReader.moc"
