/*
 * Checks conversions between QString, UTF-8 bytes, C strings, user-visible characters and
 * printable descriptions. Most cases are tables: a slot ending in _data fills rows, and Qt Test
 * runs the slot of the same name once per row. Two policies for bad input stand side by side: the
 * validating conversions report an error, while the lenient C string conversion substitutes a
 * replacement character. The lone surrogate defined below supplies the text that cannot be
 * encoded.
 */
#include "Vodoziriru/Extensions/String+Conversions.h"

#include <QPoint>
#include <QTest>
#include <QUrl>

using Vodoziriru::Result;

namespace {
// A text that UTF-8 cannot carry: a high surrogate with no partner.
const QString kLoneSurrogate = QString("a") + QChar(0xD800);
} // namespace

class tst_StringConversions : public QObject
{
    Q_OBJECT
private slots:
    void asData_data();
    void asData();
    void sha512_data();
    void sha512();
    void validatingUTF8_data();
    void validatingUTF8();
    void cStringReplacesIllFormedBytes();
    void characters_data();
    void characters();
    void descriptions();
};

void tst_StringConversions::asData_data()
{
    QTest::addColumn<QString>("text");
    // When false, the row expects an error and its bytes column is not read.
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QString() << true << QByteArray();
    QTest::newRow("precomposed e acute") << QString(QChar(0xE9)) << true << QByteArray("\xC3\xA9");
    // One code point above U+FFFF: two UTF-16 units in the QString, which must be joined into a
    // single four-byte UTF-8 sequence.
    QTest::newRow("astral") << QString::fromUtf8("\xF0\x9F\x98\x80") << true
                            << QByteArray("\xF0\x9F\x98\x80");
    QTest::newRow("lone surrogate") << kLoneSurrogate << false << QByteArray();
}

void tst_StringConversions::asData()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QByteArray, bytes);
    const Result<QByteArray> data = Vodoziriru::asData(text);
    // Must come before the branch: on a mismatch QCOMPARE returns, so neither the value nor the
    // error is read from a result that lacks it.
    QCOMPARE(data.has_value(), ok);
    if (ok) {
        QCOMPARE(*data, bytes);
    } else {
        QCOMPARE(data.error().code(), 0);
        // The message carries the original text, unpaired surrogate included, so the comparison is
        // made on QStrings and never goes through UTF-8.
        QCOMPARE(data.error().localizedDescription(), "can't convert string to data: " + text);
    }
}

void tst_StringConversions::sha512_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("hex");
    QTest::newRow("empty") << QString()
                           << QByteArray("cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce"
                                         "47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e");
    QTest::newRow("abc") << QString("abc")
                         << QByteArray("ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
                                       "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f");
    // An empty hex column means that no digest is expected. It cannot be confused with a real one,
    // which is 128 hex digits even for empty text.
    QTest::newRow("lone surrogate") << kLoneSurrogate << QByteArray();
}

void tst_StringConversions::sha512()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, hex);
    const auto digest = Vodoziriru::sha512(text);
    if (hex.isEmpty()) {
        QVERIFY(!digest);
        // Leaves before the digest is dereferenced below, since this row has none.
        return;
    }
    QVERIFY(digest);
    // The digest is raw bytes, 512 / 8 = 64, not hex text; the hex form is made only for the
    // comparison.
    QCOMPARE(digest->size(), 64);
    QCOMPARE(digest->toHex(), hex);
}

void tst_StringConversions::validatingUTF8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QByteArray("") << true << QString("");
    QTest::newRow("ascii") << QByteArray("abc") << true << QString("abc");
    QTest::newRow("two-byte") << QByteArray("\xC3\xA9") << true << QString(QChar(0xE9));
    QTest::newRow("byte-order mark kept")
        << QByteArray("\xEF\xBB\xBFx") << true << QString(QChar(0xFEFF)) + "x";
    // The valid "a" before the bad byte is not returned: one ill-formed byte fails the whole text.
    QTest::newRow("stray byte") << QByteArray("a\xFF") << false << QString();
    // 0xC3 announces a two-byte sequence, but the terminating NUL follows.
    QTest::newRow("truncated sequence") << QByteArray("\xC3") << false << QString();
    // Encodes "/" in two bytes where UTF-8 allows only the single byte 0x2F.
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << false << QString();
    // These three bytes would decode to U+D800, a surrogate, which UTF-8 may not carry.
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << false << QString();
}

void tst_StringConversions::validatingUTF8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    QFETCH(QString, text);
    // Only a pointer is passed, so the text ends at the first NUL; QByteArray supplies one after
    // its last byte.
    const Result<QString> result = Vodoziriru::validatingUTF8(bytes.constData());
    QCOMPARE(result.has_value(), ok);
    if (ok) {
        QCOMPARE(*result, text);
    } else {
        QCOMPARE(result.error().code(), 0);
        QCOMPARE(result.error().localizedDescription(), QString("can't validate cString"));
    }
    // A null pointer gives an error, unlike the "empty" row, where a pointer to an empty text
    // succeeds.
    QVERIFY(!Vodoziriru::validatingUTF8(nullptr));
}

void tst_StringConversions::cStringReplacesIllFormedBytes()
{
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // \xFF escape. The single bad byte becomes one U+FFFD and its neighbours survive.
    QCOMPARE(Vodoziriru::asString("a\xFF"
                                  "b"),
        QString("a") + QChar(0xFFFD) + "b");
    // The array holds more after the first NUL, which must not show up in the result.
    const char stopsAtNul[] = { 'x', '\0', 'y', '\0' };
    QCOMPARE(Vodoziriru::asString(stopsAtNul), QString("x"));
    const QString text = "hello world";
    QCOMPARE(Vodoziriru::asString(QStringView(text).sliced(6)), QString("world"));
}

void tst_StringConversions::characters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("characters");
    // Two regional indicators of two UTF-16 units each: four units that must come back as one
    // entry.
    const QString flag = QString::fromUtf8("\xF0\x9F\x87\xBA\xF0\x9F\x87\xA6");
    // Three emoji held together by two zero-width joiners, 3 * 2 + 2 = 8 UTF-16 units, still one
    // entry.
    const QString family
        = QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7");
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("flag and a") << flag + "a" << QStringList { flag, "a" };
    QTest::newRow("combining mark") << QString("e\u0301x") << QStringList { "e\u0301", "x" };
    QTest::newRow("joined emoji") << family << QStringList { family };
    // CR followed by LF counts as one character, so the text splits into two entries, not three.
    QTest::newRow("crlf") << QString("\r\n.") << QStringList { "\r\n", "." };
}

void tst_StringConversions::characters()
{
    QFETCH(QString, text);
    QFETCH(QStringList, characters);
    QCOMPARE(Vodoziriru::asCharArr(text), characters);
}

void tst_StringConversions::descriptions()
{
    QCOMPARE(Vodoziriru::asStr(QString("t")), QString("t"));
    QCOMPARE(Vodoziriru::asStr(42), QString("42"));
    QCOMPARE(Vodoziriru::asStr<double>(0.1), QString("0.1")); // not the time interval's asStr(double)
    QCOMPARE(Vodoziriru::asStr(true), QString("true"));
    QCOMPARE(Vodoziriru::asStr(QUrl("https://example.org/a")), QString("https://example.org/a"));
    // QPoint has no text conversion of its own; the expected text is the one QDebug prints for it.
    QCOMPARE(Vodoziriru::asStr(QPoint(1, 2)), QString("QPoint(1,2)"));
}

QTEST_GUILESS_MAIN(tst_StringConversions)
#include "tst_StringConversions.moc"
