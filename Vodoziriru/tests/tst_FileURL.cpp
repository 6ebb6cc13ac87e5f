/*
 * Tests the free functions and URL helpers that list, create, copy, move, delete, read and measure
 * files, together with helpers that build URLs or take them apart. The file tests work in a
 * temporary folder that init replaces before each test, and compare the disk or the printed output
 * with the returned result. Folder URLs can carry a trailing slash while urlPath gives the path
 * without it, which is why many comparisons go through urlPath. Failures are told apart by domain,
 * code or message.
 */
#include "Vodoziriru/Files/FileOps.h"
#include "Vodoziriru/Files/URL+.h"

#include "TestSupport/StdoutCapture.h"

#include <QTest>
#include <QUrlQuery>

#include <sys/stat.h>
#include <unistd.h>

using namespace Vodoziriru;

namespace {

void makeFile(const QString &path, const QByteArray &content = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The order of the input is kept, so an index into the result is also valid for urls. A folder
// such as /r/b/ comes out as b under the root /r.
QStringList relativePaths(const QList<QUrl> &urls, const QString &root)
{
    QStringList out;
    for (const QUrl &url : urls)
        out << QDir(root).relativeFilePath(urlPath(url));
    return out;
}

} // namespace

class tst_FileURL : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void getFilesListsTreeWithoutDsStoreOrLinkedFolders();
    void filesOfTypeMatchesExactExtensionsOfVisibleFiles();
    void emptinessChecks();
    void makeSureDirExistOverAFileFails();
    void createDirMessages();
    void temporaryLocations();
    void appendNeedsAnExistingFile();
    void copyAndMove();
    void copyWithReplaceKeepsDestinationWhenCopyFails();
    void rmReportsEverythingButAMissingItem();
    void rmNeverFollowsLinks();
    void readAndWriteText();
    void attributesAndSizes();
    void sizeOnDisk_data();
    void sizeOnDisk();
    void orderingByPath();
    void emailLinkKeepsFieldsApart_data();
    void emailLinkKeepsFieldsApart();
    void urlHostAndHome();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QUrl url(const QString &name) const { return QUrl::fromLocalFile(path(name)); }
};

void tst_FileURL::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_FileURL::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_FileURL::getFilesListsTreeWithoutDsStoreOrLinkedFolders()
{
    QTemporaryDir outside;
    makeFile(outside.filePath("secret"));
    makeFile(path("a/.DS_Store"));
    makeFile(path("a/b/.hidden"));
    makeFile(path("a/b/.DS_Store"));
    makeFile(path("a/f"));
    // The link is listed as an item but not entered, so secret must not turn up in the result.
    QVERIFY(QFile::link(outside.path(), path("a/link")));

    const QList<QUrl> found = getFiles(url("a"));
    QStringList names = relativePaths(found, path("a"));
    names.sort();
    QCOMPARE(names, QStringList({ "b", "b/.hidden", "f", "link" }));
    // A folder comes before what it holds (removals rely on it).
    const QStringList inOrder = relativePaths(found, path("a"));
    QVERIFY(inOrder.indexOf("b") < inOrder.indexOf("b/.hidden"));
    // Both lists have the same order, so the index of b in the names finds its URL.
    QVERIFY(found.at(inOrder.indexOf("b")).path().endsWith('/'));

    QVERIFY(getFiles(url("a/f")).isEmpty());
    QVERIFY(getFiles(url("missing")).isEmpty());
}

void tst_FileURL::filesOfTypeMatchesExactExtensionsOfVisibleFiles()
{
    makeFile(path("t/a.txt"));
    makeFile(path("t/B.TXT"));
    makeFile(path("t/sub/c.txt"));
    makeFile(path("t/.hidden.txt"));
    makeFile(path("t/.dir/d.txt"));
    QDir().mkpath(path("t/folder.txt"));

    auto found = files(url("t"), { "txt" });
    QVERIFY(found);
    QStringList names = relativePaths(*found, path("t"));
    names.sort();
    // B.TXT differs in case, .hidden.txt and d.txt are hidden or lie in a hidden folder, and
    // folder.txt is no file, so two names remain.
    QCOMPARE(names, QStringList({ "a.txt", "sub/c.txt" }));

    // An empty list of extensions matches nothing; it does not mean any type.
    QCOMPARE(files(url("t"), {})->size(), 0);
    QCOMPARE(files(url("missing"), { "txt" })->size(), 0);

    // Without extensions the call returns plain names from one level, hidden ones and folders
    // included. The order is by character code, so upper case comes before lower case.
    QCOMPARE(*files(url("t")), QStringList({ ".dir", ".hidden.txt", "B.TXT", "a.txt", "folder.txt", "sub" }));
    QVERIFY(!files(url("missing")));
    QCOMPARE(relativePaths(getSubDirectories(url("t")), path("t")), QStringList({ "folder.txt", "sub" }));
}

void tst_FileURL::emptinessChecks()
{
    // A missing folder counts as empty, so a true answer does not prove that the folder exists.
    QVERIFY(isEmptyDirectory(url("missing")));
    QVERIFY(!isDirContainsFiles(url("missing")));
    makeFile(path("h/.only"));
    // A hidden file is enough to make a folder non-empty.
    QVERIFY(isDirContainsFiles(url("h")));
    QDir().mkpath(path("e"));
    QVERIFY(isEmptyDirectory(url("e")));

    QVERIFY(isDirectory(url("h")) && isDirExist(url("h")) && exists(url("h")));
    QVERIFY(!isFileExists(url("h")));
    QVERIFY(isFileExists(url("h/.only")));
    // A URL that is not local is no existing file, whatever its path.
    QVERIFY(!isFileExists(QUrl("https://example.com/h")));
    QVERIFY(URL::exist(path("h/.only")) && !URL::exist(path("nope")));
}

void tst_FileURL::makeSureDirExistOverAFileFails()
{
    makeFile(path("file"));
    const auto made = makeSureDirExist(url("file"));
    QVERIFY(!made);
    QCOMPARE(made.error().domain(), QString("POSIX"));
    // A file in the way gives the system's own error, whereas createDir answers the same case with
    // a message in its own domain.
    QCOMPARE(made.error().code(), EEXIST);

    // Success returns the URL as it was passed in, without the trailing slash that createSubDir
    // adds.
    QCOMPARE(*makeSureDirExist(url("x/y/z")), url("x/y/z"));
    QVERIFY(QFileInfo(path("x/y/z")).isDir());
}

void tst_FileURL::createDirMessages()
{
    makeFile(path("file"));
    auto made = URL::createDir(path("file"));
    QVERIFY(!made);
    QCOMPARE(made.error().localizedDescription(), "Dir already exist: " + path("file"));
    QCOMPARE(made.error().domain(), QString("VOV"));

    made = URL::mkDir(path("file/under"));
    QVERIFY(!made);
    QCOMPARE(made.error().localizedDescription(),
        "Can't create dir at path : " + path("file/under") + ". \nError: Not a directory");

    made = createSubDir(url("p"), "q");
    QVERIFY(made);
    QCOMPARE(urlPath(*made), path("p/q"));
    QVERIFY(made->path().endsWith('/'));
}

void tst_FileURL::temporaryLocations()
{
    const QString temp = urlPath(URL::tempDir());
    QCOMPARE(temp, QDir::tempPath());

    // The unique variants put a new identifier below the named folder: 32 hexadecimal digits and 4
    // hyphens make 36 characters. The URL is only composed here; nothing is created at it.
    const QUrl unique = *URL::tmp(TmpDir::systemUnique, "x");
    QCOMPARE(urlPath(deletingLastPathComponent(unique)), QString("/tmp/x"));
    const QString uuid = lastPathComponent(unique);
    QCOMPARE(uuid.size(), 36);
    QCOMPARE(uuid, uuid.toUpper());
    QVERIFY(!exists(unique));
    QCOMPARE(urlPath(*URL::tmp(TmpDir::systemRoot, "x")), QString("/tmp/x"));
    QCOMPARE(urlPath(*URL::tmp(TmpDir::userRoot, "p")), temp + "/p");
    QCOMPARE(urlPath(deletingLastPathComponent(*URL::tmp(TmpDir::userUnique, "p"))), temp + "/p");

    const auto made = URL::randomTempDirectory();
    QVERIFY(made);
    QCOMPARE(urlPath(deletingLastPathComponent(*made)), temp);
    struct stat st;
    // lstat does not follow links, so a link to a folder would not pass as the folder itself.
    QCOMPARE(::lstat(QFile::encodeName(urlPath(*made)).constData(), &st), 0);
    QVERIFY(S_ISDIR(st.st_mode));
    // The mask drops the file type bits, leaving the permissions: the owner has full access and
    // others none.
    QCOMPARE(st.st_mode & 0777, 0700u);
    // This folder lies outside the test's own temporary folder and is not cleaned up with it.
    QVERIFY(rm(*made));
}

void tst_FileURL::appendNeedsAnExistingFile()
{
    TestSupport::StdoutCapture out;
    const auto appended = append(url("missing"), "line");
    QVERIFY(!appended);
    QVERIFY(!QFile::exists(path("missing")));

    makeFile(path("log"), "a");
    QVERIFY(append(url("log"), "b"));
    QCOMPARE(contentOf(path("log")), QByteArray("ab"));
    // The line is printed even when it cannot be appended, so the output holds the text of the
    // failed call and then b.
    QCOMPARE(out.text(), QByteArray("line\nb\n"));

    auto handle = fileHande(url("log"));
    QVERIFY(handle);
    // The handle reads from the start of the file, not from its end.
    QCOMPARE((*handle)->readAll(), QByteArray("ab"));
    QVERIFY(!fileHande(url("missing")));
}

void tst_FileURL::copyAndMove()
{
    makeFile(path("src"), "new");
    makeFile(path("dst"), "old");

    auto copied = copy(url("src"), url("dst"), false);
    QVERIFY(!copied);
    QCOMPARE(copied.error().code(), EEXIST);
    QCOMPARE(contentOf(path("dst")), QByteArray("old"));

    QVERIFY(copy(url("src"), url("dst"), true));
    QCOMPARE(contentOf(path("dst")), QByteArray("new"));
    QCOMPARE(contentOf(path("src")), QByteArray("new"));

    // A folder replaces a folder whole, nothing of the old one stays.
    makeFile(path("tree/a"), "1");
    makeFile(path("tree/sub/b"), "2");
    makeFile(path("dtree/stale"), "s");
    QVERIFY(copy(url("tree"), url("dtree"), true));
    QCOMPARE(contentOf(path("dtree/sub/b")), QByteArray("2"));
    QVERIFY(!QFile::exists(path("dtree/stale")));

    copied = copy(url("nothing"), url("x"), true);
    QVERIFY(!copied);
    QCOMPARE(copied.error().localizedDescription(), QString("copy URL source doesn't exists"));

    // moveFile has no option to replace, so an existing destination makes it fail and the source
    // stays in place.
    auto moved = moveFile(url("src"), url("dst"));
    QVERIFY(!moved);
    QCOMPARE(contentOf(path("src")), QByteArray("new"));
    QVERIFY(moveFile(url("src"), url("moved")));
    QVERIFY(!QFile::exists(path("src")));
    QCOMPARE(contentOf(path("moved")), QByteArray("new"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Hidden | QDir::Files).filter(".tmp"), QStringList());
}

void tst_FileURL::copyWithReplaceKeepsDestinationWhenCopyFails()
{
    // A named pipe cannot be copied, so the copy of this folder fails midway.
    makeFile(path("src/a"), "1");
    QCOMPARE(::mkfifo(QFile::encodeName(path("src/pipe")).constData(), 0600), 0);
    makeFile(path("dst/keep"), "precious");

    const auto copied = copy(url("src"), url("dst"), true);
    QVERIFY(!copied);
    QCOMPARE(copied.error().domain(), QString("POSIX"));
    QCOMPARE(contentOf(path("dst/keep")), QByteArray("precious"));
    // Apart from the two folders nothing may be left, neither a partial copy nor the old folder
    // under another name.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({ "dst", "src" }));
}

void tst_FileURL::rmReportsEverythingButAMissingItem()
{
    QVERIFY(rm(url("missing")));

    makeFile(path("file"));
    const auto removed = rm(url("file/inside"));
    QVERIFY(!removed);
    QCOMPARE(removed.error().domain(), QString("POSIX"));
    // A path that runs through a plain file gives ENOTDIR, which is not treated like a missing
    // item.
    QCOMPARE(removed.error().code(), ENOTDIR);
    QCOMPARE(removed.error().userInfo().value("NSFilePath").toString(), path("file/inside"));

    makeFile(path("d/e/f"));
    QVERIFY(rm(url("d")));
    QVERIFY(!QFileInfo::exists(path("d")));
}

void tst_FileURL::rmNeverFollowsLinks()
{
    QTemporaryDir outside;
    makeFile(outside.filePath("keep"));
    makeFile(path("d/own"));
    QVERIFY(QFile::link(outside.path(), path("d/link")));
    QVERIFY(QFile::link(outside.path(), path("toplink")));

    QVERIFY(rm(url("d")));
    QVERIFY(rm(url("toplink")));
    QVERIFY(!QFileInfo::exists(path("d")));
    // QFileInfo::exists follows links, so isSymLink is asked whether the link itself is gone.
    QVERIFY(!QFileInfo(path("toplink")).isSymLink());
    QVERIFY(QFile::exists(outside.filePath("keep")));
}

void tst_FileURL::readAndWriteText()
{
    QCOMPARE(*write(url("t.txt"), QStringLiteral("h\u00e9llo")), url("t.txt"));
    QCOMPARE(*readToString(url("t.txt")), QStringLiteral("h\u00e9llo"));
    QCOMPARE(*readToData(url("t.txt")), QByteArray("h\xc3\xa9llo"));

    QStringEncoder toUtf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    // The byte order mark at the start tells the reader that this is UTF-16 and not UTF-8.
    QVERIFY(write(url("u16"), QByteArray(toUtf16(QStringLiteral("w\u00e9")))));
    QCOMPARE(*readToString(url("u16")), QStringLiteral("w\u00e9"));

    QVERIFY(write(url("bad"), QByteArray("a\xfd")));
    // The byte fd cannot occur in UTF-8, and the text is refused, not filled with replacement
    // characters.
    QVERIFY(!readToString(url("bad")));
    QVERIFY(!readToData(url("missing")));
    QVERIFY(!write(url("missing/dir/file"), QStringLiteral("x")));
}

void tst_FileURL::attributesAndSizes()
{
    makeFile(path("five"), "12345");
    const auto attrs = attributes(url("five"));
    QVERIFY(attrs);
    QCOMPARE(attrs->value(FileAttributeKey::size).toULongLong(), 5u);
    QCOMPARE(attrs->value(FileAttributeKey::type).toString(), QString("NSFileTypeRegular"));
    QVERIFY(attrs->value(FileAttributeKey::modificationDate).toDateTime().isValid());
    QCOMPARE(fileSize(url("five")), 5u);
    QCOMPARE(URL::fileSize(path("five")), 5u);

    TestSupport::StdoutCapture out;
    QVERIFY(!attributes(url("missing")));
    // A size that cannot be read comes back as 0, as for an empty file; the printed message is the
    // sign of the failure.
    QCOMPARE(fileSize(url("missing")), 0u);
    QCOMPARE(URL::fileSize(path("missing")), 0u);
    QCOMPARE(out.text(),
        QByteArray("FileAttribute error: No such file or directory\n"
                   "FileAttribute error: No such file or directory\n"
                   "Error: No such file or directory\n"));
}

void tst_FileURL::sizeOnDisk_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "Zero KB on disk";
    QTest::newRow("one") << qint64(1) << "1 byte on disk";
    QTest::newRow("bytes") << qint64(999) << "999 bytes on disk";
    // Units go by 1000 and kilobytes are shown without decimals: 1.5 rounds to 2.
    QTest::newRow("kilobytes round") << qint64(1500) << "2 KB on disk";
    // 999.6 KB would round to 1000 KB, so the value moves up to the next unit.
    QTest::newRow("into megabytes") << qint64(999'600) << "1 MB on disk";
    // Megabytes keep one decimal, so 1.55 gives 1.6; gigabytes keep two.
    QTest::newRow("megabytes") << qint64(1'550'000) << "1.6 MB on disk";
    QTest::newRow("gigabytes") << qint64(1'250'000'000) << "1.25 GB on disk";
    QTest::newRow("negative") << qint64(-2000) << "-2 KB on disk";
    // The smallest value, -9223372036854775808, has no positive counterpart in qint64, so it
    // cannot be formatted by simply changing the sign.
    QTest::newRow("most negative") << std::numeric_limits<qint64>::min() << "-9.22 EB on disk";
}

void tst_FileURL::sizeOnDisk()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(URL::sizeOnDisk(bytes).value_or("none"), text);
    // A negative number would wrap to a huge unsigned one, so the unsigned overload gets only
    // values from zero up.
    if (bytes >= 0)
        QCOMPARE(URL::sizeOnDisk(quint64(bytes)).value_or("none"), text);
}

void tst_FileURL::orderingByPath()
{
    const QUrl a = QUrl::fromLocalFile("/a/x");
    const QUrl aDir = QUrl::fromLocalFile("/a/x/");
    const QUrl b = QUrl::fromLocalFile("/b");
    // A trailing slash makes no difference to the order, so the two count as equal.
    QVERIFY(!URL::less(a, aDir) && URL::lessOrEqual(a, aDir) && URL::greaterOrEqual(a, aDir));
    QVERIFY(URL::less(a, b) && URL::lessOrEqual(a, b) && !URL::greater(a, b) && URL::greater(b, a));
    QVERIFY(!URL::greaterOrEqual(a, b));
}

void tst_FileURL::emailLinkKeepsFieldsApart_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("body");
    QTest::newRow("plain") << "Hi there"
                           << "Body text";
    // An ampersand left unencoded would begin another field of the link.
    QTest::newRow("extra field") << "a&cc=evil@example.com"
                                 << "b&bcc=x@y";
    // These characters have a meaning in URLs: a hash would begin the fragment, a percent sign an
    // escape.
    QTest::newRow("delimiters") << "?x=1#frag"
                                << "100% + 5 = 105";
    QTest::newRow("non-ascii and lines")
        << QStringLiteral("\u043f\u0440\u0438\u0432\u0435\u0442") << "l1\r\nl2";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_FileURL::emailLinkKeepsFieldsApart()
{
    QFETCH(QString, subject);
    QFETCH(QString, body);
    const QUrl link = URL::generageEmailUrl("me@example.com", subject, body);
    QVERIFY(link.isValid());
    QCOMPARE(link.scheme(), QString("mailto"));
    QCOMPARE(link.path(), QString("me@example.com"));
    const QUrlQuery query(link);
    const QList<QPair<QString, QString>> items = query.queryItems(QUrl::FullyDecoded);
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0], qMakePair(QString("subject"), subject));
    QCOMPARE(items[1], qMakePair(QString("body"), body));
    QVERIFY(!link.hasFragment());

    // The question mark in the address must not open the query early, or cc would be counted as a
    // third field.
    const QUrl blank = URL::generageEmailUrl("a b@example.com?cc=x", subject, body);
    QVERIFY(blank.isValid());
    QCOMPARE(QUrlQuery(blank).queryItems().size(), 2);
}

void tst_FileURL::urlHostAndHome()
{
    QCOMPARE(urlHost(URL::generageEmailUrl("me@example.com", "s", "b")), QString("mailto:"));
    // The port belongs to the result; path, query and fragment are cut off.
    QCOMPARE(urlHost(QUrl("https://example.com:8080/p?q#f")), QString("https://example.com:8080"));
    QCOMPARE(urlHost(QUrl("relative/path")), QString());

    const QString home = URL::userHomePath();
    QVERIFY(!home.isEmpty());
    QCOMPARE(urlPath(URL::userHome()), home);
    QCOMPARE(pathExpandingHomeWithTilde(QUrl("~/Documents")), home + "/Documents");
    QCOMPARE(pathExpandingHomeWithTilde(QUrl("Documents")), QString("Documents"));
    QCOMPARE(pathAbbreviatingHomeWithTilde(fileUrl(home + "/Documents")), QString("~/Documents"));
    QCOMPARE(lastPathComponentOSLocalized(QString("/x/report.pdf")), QString("report.pdf"));
}

// These tests need no windows, so the application object is made without GUI support.
QTEST_GUILESS_MAIN(tst_FileURL)
#include "tst_FileURL.moc"
