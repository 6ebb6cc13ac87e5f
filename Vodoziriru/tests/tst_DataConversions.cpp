/*
 * Checks turning region codes into flag emoji, byte arrays into byte vectors or text, and JSON
 * text into values. Two tests read rows that Qt Test builds beforehand in the matching _data
 * function. In those rows the expected column also signals failure: an empty flag or a null text
 * means that the returned optional must hold nothing.
 */
#include "Vodoziriru/Extensions/Data+Conversions.h"
#include "Vodoziriru/Extensions/Locale+Flags.h"

#include <QJsonObject>
#include <QTest>

using namespace Vodoziriru;

class tst_DataConversions : public QObject
{
    Q_OBJECT
private slots:
    void flags_data();
    void flags();
    void byteArray();
    void decoding_data();
    void decoding();
    void json();
};

void tst_DataConversions::flags_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("flag"); // empty: none

    // Each letter becomes a regional indicator symbol, counted from U+1F1E6 for A: D is three
    // further on, U+1F1E9, and E is U+1F1EA.
    QTest::newRow("DE") << "DE" << QString::fromUcs4(U"\U0001F1E9\U0001F1EA");
    QTest::newRow("US") << "US" << QString::fromUcs4(U"\U0001F1FA\U0001F1F8");
    QTest::newRow("lower case") << "de"
                                << "";
    QTest::newRow("unknown") << "XX"
                             << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("numeric region") << "001"
                                    << "";
}

void tst_DataConversions::flags()
{
    QFETCH(QString, code);
    QFETCH(QString, flag);
    const auto emoji = flagEmoji(code);
    // A null QString equals an empty one, so this line alone would accept a flag that is present
    // but empty; the has_value() check rules that out.
    QCOMPARE(emoji.value_or(QString()), flag);
    QCOMPARE(emoji.has_value(), !flag.isEmpty());
}

void tst_DataConversions::byteArray()
{
    // The explicit length is needed because the data starts with a zero byte, where a C string
    // would end.
    QCOMPARE(bytes(QByteArray("\x00\xFF", 2)), (std::vector<quint8> { 0, 255 }));
    QVERIFY(bytes(QByteArray()).empty());
}

void tst_DataConversions::decoding_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("text"); // null: not decodable

    QTest::newRow("utf-8") << QByteArray("\xC3\xA9") << int(QStringConverter::Utf8) << QString("é");
    QTest::newRow("invalid utf-8") << QByteArray("\xFF") << int(QStringConverter::Utf8) << QString();
    // 0xC3 opens a two-byte sequence, so the whole input must fail rather than yield the leading
    // "a".
    QTest::newRow("cut-off utf-8") << QByteArray("a\xC3") << int(QStringConverter::Utf8) << QString();
    QTest::newRow("latin-1") << QByteArray("\xFF") << int(QStringConverter::Latin1) << QString("ÿ");
    QTest::newRow("utf-16le") << QByteArray("h\0i\0", 4) << int(QStringConverter::Utf16LE) << QString("hi");
    // QString("") is empty but not null, so this row expects a value.
    QTest::newRow("empty") << QByteArray() << int(QStringConverter::Utf8) << QString("");
}

void tst_DataConversions::decoding()
{
    QFETCH(QByteArray, data);
    QFETCH(int, encoding);
    QFETCH(QString, text);
    const auto decoded = string(data, QStringConverter::Encoding(encoding));
    QCOMPARE(decoded.has_value(), !text.isNull());
    if (decoded)
        QCOMPARE(*decoded, text);
}

void tst_DataConversions::json()
{
    const auto object = jsonObject(R"({"a": 1})");
    QVERIFY(object);
    QCOMPARE(object->toObject().value("a").toInt(), 1);
    QVERIFY(jsonObject("[1, 2]")->isArray());

    const auto truncated = jsonObject(R"({"a": )");
    QVERIFY(!truncated);
    QCOMPARE(truncated.error().domain(), QString("QJsonParseError"));
    QVERIFY(truncated.error().code() != QJsonParseError::NoError);
    QVERIFY(!truncated.error().localizedDescription().isEmpty());

    // A bare scalar is refused unless fragments are allowed.
    QVERIFY(!jsonObject("5"));
    QCOMPARE(jsonObject("5", { .fragmentsAllowed = true }), QJsonValue(5));
    QCOMPARE(jsonObject(" \"x\" ", { .fragmentsAllowed = true }), QJsonValue("x"));
    // Text that would parse merely by adding brackets around it must still fail: [1, 2] holds two
    // values, not one fragment.
    QVERIFY(!jsonObject("1, 2", { .fragmentsAllowed = true }));
    QVERIFY(!jsonObject("1], [2", { .fragmentsAllowed = true }));
    QVERIFY(!jsonObject("", { .fragmentsAllowed = true }));
}

QTEST_GUILESS_MAIN(tst_DataConversions)
#include "tst_DataConversions.moc"
