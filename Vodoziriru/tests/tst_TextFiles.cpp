/*
 * Exercises the text file classes, the chained steps on an open QFile and the clipboard against
 * real files. init() creates a new temporary folder before each test function and each data row,
 * and path() and url() resolve names inside it, so no test sees another's files. Contents are
 * prepared and checked with plain QFile access, independent of the classes under test. The readers
 * differ in what they do with line ends and with bytes that are not text, and the tables spell
 * this out.
 */
#include "Vodoziriru/Files/Clipboard.h"
#include "Vodoziriru/Files/File.h"
#include "Vodoziriru/Files/FileHandle+.h"
#include "Vodoziriru/Files/FileOld.h"
#include "Vodoziriru/Files/FileStream.h"

#include "TestSupport/StdoutCapture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

#include <cmath>

using namespace Vodoziriru;

namespace {

// A failed QVERIFY leaves just this helper, not the calling test. The bytes reach the disk when f
// closes at the end of the scope.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    // The marker tells a file that cannot be opened from one that is empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class tst_TextFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void trailingLineFeedRule_data();
    void trailingLineFeedRule();
    void setContentCreatesFolderAndReportsFailure();
    void appendAndAppendR();
    void fileStreamLines_data();
    void fileStreamLines();
    void fileOldReaderLines_data();
    void fileOldReaderLines();
    void fileOldReaderEdges();
    void fileOldWriter();
    void handleStepsChain();
    void clipboard();

private:
    // Assigning a new folder deletes the old one with its files. It is null until init() has run,
    // so path() and url() must not be used before that.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QUrl url(const QString &name) const { return QUrl::fromLocalFile(path(name)); }
};

void tst_TextFiles::initTestCase()
{
    // Points the standard locations at test folders, away from the user's own data.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_TextFiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_TextFiles::trailingLineFeedRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("readBack");
    // Writing adds a line feed unless the text ends with one, and reading removes one. So "abc"
    // and "abc\n" are stored alike and both read back as "abc".
    QTest::newRow("no line feed") << "abc" << QByteArray("abc\n") << "abc";
    QTest::newRow("one line feed") << "abc\n" << QByteArray("abc\n") << "abc";
    QTest::newRow("two line feeds") << "abc\n\n" << QByteArray("abc\n\n") << "abc\n";
    QTest::newRow("empty") << "" << QByteArray("\n") << "";
    // CR LF is a single character and so does not count as a closing line feed: another is added
    // on writing and taken off again on reading.
    QTest::newRow("crlf is not a line feed") << "abc\r\n" << QByteArray("abc\r\n\n") << "abc\r\n";
}

void tst_TextFiles::trailingLineFeedRule()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, stored);
    QFETCH(QString, readBack);
    File file(url("f.txt"));
    QVERIFY(file.setContent(text));
    QCOMPARE(bytesOf(path("f.txt")), stored);
    QCOMPARE(file.getContent().value_or("<none>"), readBack);
}

void tst_TextFiles::setContentCreatesFolderAndReportsFailure()
{
    File nested(url("a/b/c.txt"));
    QVERIFY(!nested.exists());
    // Neither a nor a/b exists yet; the write has to create both.
    QVERIFY(nested.setContentR("x"));
    QVERIFY(nested.exists());

    writeBytes(path("crlf"), "line\r\n");
    // For the same reason, a file that ends in CR LF loses nothing on reading.
    QCOMPARE(*File(url("crlf")).getContent(), QString("line\r\n"));
    writeBytes(path("bad"), "\xfe\x80");
    // Bytes that are not valid UTF-8 give no content, the same answer as for a missing file.
    QVERIFY(!File(url("bad")).getContent());
    QVERIFY(!File(url("missing")).getContent());

    // A regular file where the folder should be: the write fails and says why.
    writeBytes(path("blocker"), "");
    const auto written = File(url("blocker/x.txt")).setContent("x");
    QVERIFY(!written);
    QCOMPARE(written.error().domain(), QString("POSIX"));

    nested.delete_();
    QVERIFY(!nested.exists());
    // Deleting a file that is already gone must be harmless.
    nested.delete_();
}

void tst_TextFiles::appendAndAppendR()
{
    File missing(url("m.txt"));
    // Plain append does not create a file, whereas appendR below does.
    missing.append("x");
    QVERIFY(!missing.exists());

    QVERIFY(missing.appendR("x"));
    // The new file starts as empty content, stored as one line feed, and x follows with its own.
    // That explains the blank first line.
    QCOMPARE(bytesOf(path("m.txt")), QByteArray("\nx\n"));
    QCOMPARE(*missing.getContent(), QString("\nx"));
    // The text already ends with a line feed, so no second one is added.
    missing.append("y\n");
    QCOMPARE(bytesOf(path("m.txt")), QByteArray("\nx\ny\n"));

    writeBytes(path("dir-blocker"), "");
    QVERIFY(!File(url("dir-blocker/f")).appendR("x"));
}

void tst_TextFiles::fileStreamLines_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("lines");
    // Lines from this reader keep their line feed, unlike those of the FileOld reader further
    // down.
    QTest::newRow("two lines") << QByteArray("a\nb") << QStringList { "a\n", "b" };
    QTest::newRow("empty") << QByteArray() << QStringList {};
    QTest::newRow("empty lines") << QByteArray("\n\n") << QStringList { "\n", "\n" };
    // The explicit size of 7 keeps the zero byte from ending the literal. The line stops at that
    // byte, its remainder "cd" is lost, and reading resumes after the line feed.
    QTest::newRow("zero byte cuts line") << QByteArray("ab\0cd\ne", 7) << QStringList { "ab", "e" };
    // An invalid byte turns into U+FFFD here instead of making the line unreadable.
    QTest::newRow("invalid utf-8") << QByteArray("\xff\n") << QStringList { QStringLiteral("\ufffd\n") };
}

void tst_TextFiles::fileStreamLines()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, lines);
    writeBytes(path("s"), content);
    const auto stream = FileStream::create(url("s"));
    QVERIFY(stream);
    QStringList read;
    while (const auto line = stream->readLn())
        read << *line;
    QCOMPARE(read, lines);
    QVERIFY(!stream->readLn());
    QVERIFY(!FileStream::create(url("missing")));
}

void tst_TextFiles::fileOldReaderLines_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("blank line kept") << QByteArray("a\n\nb") << QStringList { "a", "", "b" };
    // A delimiter at the very end does not produce an extra empty line.
    QTest::newRow("trailing delimiter") << QByteArray("a\n") << QStringList { "a" };
    QTest::newRow("carriage return stays") << QByteArray("a\r\nb") << QStringList { "a\r", "b" };
    QTest::newRow("one long line") << QByteArray(5000, 'z') << QStringList { QString(5000, 'z') };
    // 4095 letters put the line feed at offset 4095, the last byte of a 4096-byte block, so the
    // next line starts exactly in the following one.
    const QByteArray edge = QByteArray(4095, 'p') + "\nq";
    QTest::newRow("delimiter at chunk edge") << edge << QStringList { QString(4095, 'p'), "q" };
}

void tst_TextFiles::fileOldReaderLines()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, lines);
    writeBytes(path("r"), content);
    const auto reader = FileOld::makeReader(url("r"));
    QVERIFY(reader->inited());
    QCOMPARE(reader->size(), content.size());
    QStringList read;
    while (const auto line = reader->readln())
        read << *line;
    QCOMPARE(read, lines);
    QVERIFY(!reader->readln());
    QCOMPARE(reader->progress(), 1.0f);
}

void tst_TextFiles::fileOldReaderEdges()
{
    // A line that is not text gives nothing once; reading goes on after it.
    writeBytes(path("bad"), "a\n\xff\nb");
    const auto reader = FileOld::makeReader(url("bad"));
    QCOMPARE(reader->readln(), std::optional<QString>("a"));
    // An empty result therefore does not prove the end of the file: a loop that stops at the first
    // one would miss "b".
    QCOMPARE(reader->readln(), std::nullopt);
    QCOMPARE(reader->readln(), std::optional<QString>("b"));

    const auto missing = FileOld::makeReader(url("missing"));
    // A reader object is returned even when the file cannot be opened, so callers have to ask
    // whether it is ready.
    QVERIFY(missing->notInited());
    QCOMPARE(missing->size(), 0);
    QVERIFY(!missing->readln());
    QCOMPARE(missing->progress(), 0.0f);
    // The return value is the byte length of the text, even though no file is open to take it.
    QCOMPARE(missing->write("abc"), 3);

    writeBytes(path("empty"), "");
    // Zero bytes read out of zero has no defined ratio, so callers must be ready for NaN.
    QVERIFY(std::isnan(FileOld::makeReader(url("empty"))->progress()));
}

void tst_TextFiles::fileOldWriter()
{
    // The old text is longer than the new one, so the exact comparison below also proves that the
    // writer truncates the file.
    writeBytes(path("w"), "old content");
    {
        const auto writer = FileOld::makeWriter(path("w"));
        QVERIFY(writer->inited());
        // é takes two bytes in UTF-8, so five letters count as six.
        QCOMPARE(writer->write(QStringLiteral("h\u00e9llo")), 6);
        QCOMPARE(writer->write("b"), 1);
        writer->flush();
        // A writer reports size 0 even after seven bytes have been written.
        QCOMPARE(writer->size(), 0);
    }
    // Read after the inner scope has destroyed the writer, so that nothing is left in a buffer.
    QCOMPARE(bytesOf(path("w")), QByteArray("h\xc3\xa9llob"));
    // Unlike File, the writer does not create missing folders.
    QVERIFY(FileOld::makeWriter(path("no/such/folder/w"))->notInited());
}

void tst_TextFiles::handleStepsChain()
{
    writeBytes(path("h"), "a");
    QFile file(path("h"));
    QVERIFY(file.open(QIODevice::ReadWrite));
    // A successful step returns the same handle, which feeds the next one. The file opens at
    // offset 0, so without this seek the b would overwrite the a.
    auto step = seekToEnd_r(&file);
    QVERIFY(step && *step == &file);
    step = write_r(*step, QStringLiteral("b"));
    QVERIFY(step && *step == &file);
    step = write_r(*step, QByteArray("c"));
    QVERIFY(step);
    step = close_r(*step);
    QVERIFY(step && *step == &file);
    QCOMPARE(bytesOf(path("h")), QByteArray("abc"));

    QFile readOnly(path("h"));
    QVERIFY(readOnly.open(QIODevice::ReadOnly));
    // Must come before the write. It also makes the test fail if Qt does not print this warning.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ReadOnly device"));
    const auto refused = write_r(&readOnly, QByteArray("x"));
    QVERIFY(!refused);
    QCOMPARE(refused.error().domain(), QString("QFileDevice"));
}

void tst_TextFiles::clipboard()
{
    QClipboard *board = QGuiApplication::clipboard();
    Clipboard::setText(QString("hello"));
    QCOMPARE(board->text(), QString("hello"));
    // No value means leave the clipboard alone, not clear it.
    Clipboard::setText(std::nullopt);
    QCOMPARE(board->text(), QString("hello"));

    Clipboard::setUrl(QUrl("https://example.com/a"));
    QCOMPARE(board->mimeData()->urls(), QList<QUrl>({ QUrl("https://example.com/a") }));

    // Not an image: the clipboard keeps what it had.
    writeBytes(path("not-image.png"), "text");
    Clipboard::setImageFrom(url("not-image.png"));
    QVERIFY(board->mimeData()->hasUrls());
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(path("i.png")));
    Clipboard::setImageFrom(url("i.png"));
    QCOMPARE(board->image().size(), QSize(3, 2));

    Clipboard::copyFilesContent({});
    // If none of the listed files exists, the clipboard keeps the image from before, just as with
    // an empty list.
    Clipboard::copyFilesContent({ url("missing") });
    QCOMPARE(board->image().size(), QSize(3, 2));

    writeBytes(path("doc.txt"), "x");
    {
        TestSupport::StdoutCapture out;
        // The detour through "/./" shows that the path is made canonical before it is printed and
        // placed on the clipboard.
        Clipboard::copyFileContent(m_dir->path() + "/./doc.txt");
        QCOMPARE(out.text(),
            QUrl::fromLocalFile(QFileInfo(path("doc.txt")).canonicalFilePath()).toString().toUtf8() + '\n');
    }
    const QUrl reference = QUrl::fromLocalFile(QFileInfo(path("doc.txt")).canonicalFilePath());
    QCOMPARE(board->mimeData()->urls(), QList<QUrl>({ reference }));
    // GNOME file managers read this format: the action on the first line, then the encoded URL.
    QCOMPARE(board->mimeData()->data("x-special/gnome-copied-files"), "copy\n" + reference.toEncoded());

    Clipboard::copyFilesContent({ url("missing"), url("doc.txt"), url("i.png") });
    // The missing file is left out, and the two that exist are still copied.
    QCOMPARE(board->mimeData()->urls().size(), 2);

    Clipboard::clear();
    QVERIFY(board->text().isEmpty());
}

// The clipboard belongs to QGuiApplication, so this test needs the main with a GUI, unlike tests
// that get by with the guiless one.
QTEST_MAIN(tst_TextFiles)
#include "tst_TextFiles.moc"
