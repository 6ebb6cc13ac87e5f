/*
 * Checks helpers that write bytes to a file URL, decode them as UTF-8 text and archive a QVariant.
 * Each returns a Result, so both the value and the details of the error are examined. Files go to
 * temporary directories, and the archive is read back with a plain QDataStream to show that no
 * special reader is needed.
 */
#include "Vodoziriru/Extensions/Data+.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using Vodoziriru::Result;

namespace {
// Has no QDataStream operators, yet can be put in a QVariant, which is what the archive refusal
// test needs.
struct Unstreamable
{
    int x = 0;
};
} // namespace

class tst_Data : public QObject
{
    Q_OBJECT
private slots:
    void writeReplacesTheFile();
    void writeFailures();
    void asString_data();
    void asString();
    void archiveReadsBack();
    void archiveRefusesTypesWithoutAStreamForm();
};

void tst_Data::writeReplacesTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.bin");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Longer than the new content on purpose: 29 bytes against 5, so without truncation 24 old
    // bytes would remain. Closing flushes them before the write under test.
    old.write("a much longer earlier content");
    old.close();

    // The length is given because the data starts with a zero byte, where a plain C string would
    // end.
    const QByteArray bytes("\x00\x01new", 5);
    const Result<QByteArray> written = Vodoziriru::write(bytes, QUrl::fromLocalFile(path));
    QCOMPARE(written.value(), bytes);
    QFile back(path);
    QVERIFY(back.open(QIODevice::ReadOnly));
    QCOMPARE(back.readAll(), bytes);
}

void tst_Data::writeFailures()
{
    QTemporaryDir dir;
    // The parent directory doesn't exist and must not be created for the caller; the error carries
    // the system code and the path.
    const QString path = dir.filePath("missing/out.bin");
    const Result<QByteArray> missing = Vodoziriru::write("x", QUrl::fromLocalFile(path));
    QVERIFY(!missing);
    QCOMPARE(missing.error().code(), qint64(ENOENT));
    QCOMPARE(missing.error().userInfo().value("NSFilePath").toString(), path);

    // A URL that isn't a local file is refused with an error of another domain.
    const Result<QByteArray> remote = Vodoziriru::write("x", QUrl("https://example.org/file"));
    QVERIFY(!remote);
    QCOMPARE(remote.error().domain(), QString("VOV"));
}

void tst_Data::asString_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QByteArray() << true << QString();
    QTest::newRow("utf-8") << QByteArray("gr\xC3\xBC\xC3\x9F") << true << QString::fromUtf8("grüß");
    QTest::newRow("embedded nul") << QByteArray("a\0b", 3) << true << QString::fromUtf8("a\0b", 3);
    QTest::newRow("invalid") << QByteArray("\xFF\xFE") << false << QString();
    // E2 82 begins a three-byte sequence that never ends. The whole input is refused, and the
    // readable "ok" isn't returned on its own.
    QTest::newRow("cut in a sequence") << QByteArray("ok\xE2\x82") << false << QString();
}

void tst_Data::asString()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    QFETCH(QString, text);
    const Result<QString> result = Vodoziriru::asString(bytes);
    QCOMPARE(result.has_value(), ok);
    if (ok) {
        QCOMPARE(*result, text);
    } else {
        QCOMPARE(result.error().code(), 0);
        QCOMPARE(result.error().localizedDescription(), QString("can't convert Data to string"));
    }
}

void tst_Data::archiveReadsBack()
{
    const QVariantMap root { { "name", "focus" }, { "minutes", 25 }, { "tags", QStringList { "a", "b" } } };
    const Result<QByteArray> archive = Vodoziriru::archived(root, true);
    QVERIFY(archive);
    QDataStream in(*archive);
    // The stream version must match the one used for writing, since the encoding of a QVariant can
    // differ between versions.
    in.setVersion(QDataStream::Qt_6_4);
    QVariant back;
    in >> back;
    QCOMPARE(in.status(), QDataStream::Ok);
    QCOMPARE(back.toMap(), root);
}

void tst_Data::archiveRefusesTypesWithoutAStreamForm()
{
    // A type that can't be streamed must give an error, not an archive lacking its value.
    const Result<QByteArray> archive = Vodoziriru::archived(QVariant::fromValue(Unstreamable { 3 }), false);
    QVERIFY(!archive);
    QVERIFY(archive.error().localizedDescription().startsWith("can't archive a value of type"));
}

QTEST_GUILESS_MAIN(tst_Data)
#include "tst_Data.moc"
