/*
 * Exercises a string dictionary kept in one encrypted file, through its set and get calls and by
 * decrypting the file separately to see the exact text stored. Files lie in a temporary directory
 * shared by the tests, each using its own name so that they don't affect one another.
 */
#include "Vodoziriru/Crypto/CryptoDictFileID.h"

#include "Vodoziriru/Crypto/CryptoKav.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Vodoziriru;

class tst_CryptoDictFileID : public QObject
{
    Q_OBJECT
private slots:
    void newFileHoldsEmptyMap();
    void setGetRemove();
    void existingFileIsLeftAlone();

private:
    static QString plainText(const QString &path, const QString &pass)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        // A file that won't open under this password reads as "<sealed>", so a failed comparison
        // shows that decryption was the cause.
        return CryptoKav::decriptString(SymmetricKey::fromPassword(pass), file.readAll()).value_or("<sealed>");
    }
    QTemporaryDir m_dir;
};

void tst_CryptoDictFileID::newFileHoldsEmptyMap()
{
    const QString path = m_dir.filePath("new.dict");
    // The trailing slash must be stripped: the next line expects the plain path.
    const CryptoDictFileID dict(path + "/", "pw");
    QCOMPARE(dict.path, path);
    QVERIFY(QFile::exists(path));
    // The mask keeps the group and other permission bits, all of which must be off.
    QCOMPARE(QFile(path).permissions() & 0x0077, QFileDevice::Permissions());
    QCOMPARE(plainText(path, "pw"), QString("{}"));
    const auto missing = dict.get("any");
    QVERIFY(!missing);
    QCOMPARE(missing.error().localizedDescription(), QString("nil for optional value of type <String>"));
}

void tst_CryptoDictFileID::setGetRemove()
{
    const QString path = m_dir.filePath("values.dict");
    const CryptoDictFileID dict(path, "pw");
    QVERIFY(dict.set("zeta", "last"));
    // An empty string is a stored value, unlike std::nullopt, which removes the key.
    QVERIFY(dict.set("alpha", ""));
    QVERIFY(dict.set("zeta", "changed"));
    QCOMPARE(dict.get("zeta").value(), QString("changed"));
    QCOMPARE(dict.get("alpha").value(), QString());
    // Keys are written sorted, with alpha ahead of zeta although zeta was set first.
    QCOMPARE(plainText(path, "pw"), QString("{\n  \"alpha\" : \"\",\n  \"zeta\" : \"changed\"\n}"));

    QVERIFY(dict.set("alpha", std::nullopt));
    // Removing a key that was never there counts as success.
    QVERIFY(dict.set("never-there", std::nullopt));
    QVERIFY(!dict.get("alpha"));
    QCOMPARE(dict.get("zeta").value(), QString("changed"));
}

void tst_CryptoDictFileID::existingFileIsLeftAlone()
{
    const QString path = m_dir.filePath("other.dict");
    {
        const CryptoDictFileID writer(path, "first");
        QVERIFY(writer.set("k", "v"));
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    // Closed so that the same QFile can be opened again below; open() fails on a file already
    // open.
    file.close();

    const CryptoDictFileID other(path, "second");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    file.close();
    const auto read = other.get("k");
    QVERIFY(!read);
    QCOMPARE(read.error().code(), qint64(CryptoKitError::authenticationFailure));
    // A write under the wrong password must fail before touching the file, whose bytes are
    // compared once more below.
    QVERIFY(!other.set("k", "w"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

QTEST_GUILESS_MAIN(tst_CryptoDictFileID)
#include "tst_CryptoDictFileID.moc"
