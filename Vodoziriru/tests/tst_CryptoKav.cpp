/*
 * Covers the path from password to key to sealed box, then the file wrapper built on it. Keys
 * derived from a fixed password and salt make most tests independent of the machine, while one
 * test checks the machine's own salt. Failures are told apart by error code, so a wrong key, a bad
 * key size and a box that is too short must stay distinct.
 */
#include "Vodoziriru/Crypto/CryptoKav.h"
#include "Vodoziriru/Crypto/FileCrypted.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Vodoziriru;

class tst_CryptoKav : public QObject
{
    Q_OBJECT
private slots:
    void derivationMatchesPbkdf2();
    void machineBoundKeyUsesHardwareAddressSalt();
    void base64RoundTrip();
    void sealAndOpen();
    void damagedBoxes();
    void fileCrypted();
};

void tst_CryptoKav::derivationMatchesPbkdf2()
{
    // Independent PBKDF2-HMAC-SHA1, 10,000 iterations, 32 bytes.
    QCOMPARE(SymmetricKey::fromPassword("password", "salt").bytes().toHex(),
        QByteArray("a2c2646186828474b754591a547c18f132d88d744c152655a470161a1a052135"));
    QCOMPARE(SymmetricKey::fromPassword("pw", QByteArray()).bytes().toHex(),
        QByteArray("a0a1bea946476f910b158a91e41acab9e91847191da0b6e1bb9423bb7fadc013"));
}

void tst_CryptoKav::machineBoundKeyUsesHardwareAddressSalt()
{
    const QByteArray salt = SymmetricKey::machineSalt();
    QVERIFY(!salt.contains(':'));
    // Leaving out the salt must mean the same as passing machineSalt(), which holds the address
    // without colons.
    QCOMPARE(SymmetricKey::fromPassword("pw"), SymmetricKey::fromPassword("pw", salt));

    const auto box = encrypted(QByteArray("secret"), "pw");
    QVERIFY(box);
    QCOMPARE(decrypted(*box, "pw").value(), QByteArray("secret"));
    // Another machine's address gives another key.
    const auto elsewhere = CryptoKav::decriptData(SymmetricKey::fromPassword("pw", "001a2b3c4d5f"), *box);
    QVERIFY(!elsewhere);
    QCOMPARE(elsewhere.error().code(), qint64(CryptoKitError::authenticationFailure));
}

void tst_CryptoKav::base64RoundTrip()
{
    const auto key = SymmetricKey::fromPassword("k", "s");
    const auto back = SymmetricKey::fromBase64Encoded(key.base64());
    QVERIFY(back);
    QCOMPARE(*back, key);
    // Decoding is strict: a newline inside, a stray character at the end and a three-character
    // input without padding are all refused, not skipped over.
    QVERIFY(!SymmetricKey::fromBase64Encoded(key.base64().insert(8, '\n')));
    QVERIFY(!SymmetricKey::fromBase64Encoded(key.base64() + "*"));
    QVERIFY(!SymmetricKey::fromBase64Encoded("abc"));
}

void tst_CryptoKav::sealAndOpen()
{
    const auto key = SymmetricKey::fromPassword("k", "s");
    const auto empty = CryptoKav::encript(key, QString());
    QVERIFY(empty);
    // A box is 28 bytes longer than its content, so an empty text gives 28 and the fifteen bytes
    // below give 43.
    QCOMPARE(empty->size(), 28);
    QCOMPARE(CryptoKav::decriptString(key, *empty).value(), QString());

    const QByteArray plain("fifteen bytes!!");
    const auto first = CryptoKav::encript(key, plain);
    const auto second = CryptoKav::encript(key, plain);
    QVERIFY(first && second);
    QCOMPARE(first->size(), plain.size() + 28);
    // Sealing the same bytes twice under one key must give different boxes, both of which still
    // open. Boxes therefore can't be compared to find equal contents.
    QVERIFY(*first != *second);
    QCOMPARE(CryptoKav::decriptData(key, *first).value(), plain);
    QCOMPARE(CryptoKav::decriptData(key, *second).value(), plain);

    const auto text = CryptoKav::encript(key, QString::fromUtf8("é ✓"));
    QCOMPARE(CryptoKav::decriptString(key, *text).value(), QString::fromUtf8("é ✓"));

    // 0xFF never occurs in UTF-8. The box itself is sound, so the error comes from turning the
    // bytes into text, not from decryption.
    const auto notUtf8 = CryptoKav::encript(key, QByteArray("\xff\xfe", 2));
    const auto decoded = CryptoKav::decriptString(key, *notUtf8);
    QVERIFY(!decoded);
    QCOMPARE(decoded.error().localizedDescription(), QString("can't convert Data to string"));

    const auto badKey = CryptoKav::encript(SymmetricKey(QByteArray(5, 'x')), plain);
    QVERIFY(!badKey);
    QCOMPARE(badKey.error().code(), qint64(CryptoKitError::incorrectKeySize));
}

void tst_CryptoKav::damagedBoxes()
{
    const auto key = SymmetricKey::fromPassword("k", "s");
    const QByteArray box = CryptoKav::encript(key, QByteArray("payload")).value();

    // One byte under the 28 that even an empty box takes, so it is reported as a wrong size and
    // not as failed authentication.
    const auto shortBox = CryptoKav::decriptData(key, box.left(27));
    QVERIFY(!shortBox);
    QCOMPARE(shortBox.error().domain(), QString("CryptoKitError"));
    QCOMPARE(shortBox.error().code(), qint64(CryptoKitError::incorrectParameterSize));

    // Flips the lowest bit of one byte at a time, on a fresh copy, through all 35 bytes of the box
    // (7 of content plus 28). No position may go unnoticed, and the message names the byte that
    // did.
    for (qsizetype i = 0; i < box.size(); ++i) {
        QByteArray tampered = box;
        tampered[i] = char(tampered[i] ^ 0x01);
        const auto opened = CryptoKav::decriptData(key, tampered);
        QVERIFY2(!opened, qPrintable(QString("byte %1").arg(i)));
        QCOMPARE(opened.error().code(), qint64(CryptoKitError::authenticationFailure));
    }
    QVERIFY(!CryptoKav::decriptData(SymmetricKey::fromPassword("other", "s"), box));
}

void tst_CryptoKav::fileCrypted()
{
    QTemporaryDir dir;
    const QUrl url = QUrl::fromLocalFile(dir.filePath("secret.bin"));
    FileCrypted file(url, SymmetricKey::fromPassword("k", "s"));
    // Constructing the object creates no file, and reading before the first write is an error, not
    // an empty text.
    QVERIFY(!file.exists());
    QVERIFY(!file.getContentR());

    QVERIFY(file.setContentR("first"));
    QVERIFY(file.exists());
    QCOMPARE(QFile(url.toLocalFile()).permissions() & 0x0077, QFileDevice::Permissions());
    QVERIFY(file.setContentR("second"));
    QCOMPARE(file.getContentR().value(), QString("second"));
    // Six bytes of "second" plus 28 make 34, which shows that the second write replaced the first
    // instead of adding to it.
    QCOMPARE(QFile(url.toLocalFile()).size(), qint64(6 + 28));

    FileCrypted wrongKey(url, SymmetricKey::fromPassword("x", "s"));
    QCOMPARE(wrongKey.getContentR().error().code(), qint64(CryptoKitError::authenticationFailure));
}

QTEST_GUILESS_MAIN(tst_CryptoKav)
#include "tst_CryptoKav.moc"
