/*
 * Tests the static FS functions and their FS_OLD counterparts on real files in a temporary folder
 * made anew for each test. The disk is checked as well as the returned result, because a failed
 * copy or move must leave both sides as they were. Sounds are recorded by a replacement player,
 * printed messages are caught by StdoutCapture, and requests to the file viewer go over the
 * session bus to an object in the same process.
 */
#include "Vodoziriru/Files/FS.h"
#include "Vodoziriru/Files/FS_OLD.h"
#include "Vodoziriru/Files/SystemSound.h"
#include "Vodoziriru/Files/URL+.h"

#include "TestSupport/StdoutCapture.h"

#include <QDBusConnection>
#include <QTest>

#include <sys/stat.h>

using namespace Vodoziriru;

// Stands in for the desktop's file viewer on the session bus.
class FakeFileViewer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList calls;
public slots:
    // Each request is kept as one string, its kind and then the addresses joined by blanks; the
    // second argument is not recorded.
    void ShowItems(const QStringList &uris, const QString &) { calls << "items " + uris.join(' '); }
    void ShowFolders(const QStringList &uris, const QString &) { calls << "folders " + uris.join(' '); }
    void ShowItemProperties(const QStringList &uris, const QString &) { calls << "info " + uris.join(' '); }
};

class tst_FileSystem : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void existAndMkdir();
    void copyAndMoveWithReplace();
    void failedReplaceKeepsDestination();
    void trashList();
    void listings();
    void fileViewerRequests();
    void oldMoveAndDelete();
    void oldMkdirAndListings();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QList<int> m_sounds;
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QUrl url(const QString &name) const { return QUrl::fromLocalFile(path(name)); }
    void makeFile(const QString &name, const QByteArray &content = "x")
    {
        QDir().mkpath(QFileInfo(path(name)).path());
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // The marker text tells a missing file from an empty one in a failed comparison.
    QByteArray contentOf(const QString &name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

void tst_FileSystem::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // The trash lives in the data folder, which must exist.
    QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)));
}

void tst_FileSystem::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_sounds.clear();
    SystemSound::setPlayer([this](int id) { m_sounds << id; });
}

void tst_FileSystem::cleanup()
{
    // The recording player writes into this object, so the default one must be back before the
    // object goes away.
    SystemSound::setPlayer(SystemSound::defaultPlayer());
}

void tst_FileSystem::existAndMkdir()
{
    QVERIFY(!FS::exist(QUrl()));
    QVERIFY(!FS::exist(QString()));
    QVERIFY(FS::exist(m_dir->path()));
    QVERIFY(FS::exist(url("")));

    auto made = FS::mkdir(m_dir->path());
    QVERIFY(!made);
    QCOMPARE(made.error().localizedDescription(), "Dir already exist: " + m_dir->path());
    // Missing parents are created along the way.
    QVERIFY(FS::mkdir(url("a/b/c")));
    QVERIFY(QFileInfo(path("a/b/c")).isDir());
    makeFile("file");
    made = FS::mkdir(path("file/sub"));
    QVERIFY(!made);
    // Only the start is compared, because more text may follow the path.
    QVERIFY(made.error().localizedDescription().startsWith("Can't create dir at path : " + path("file/sub")));
}

void tst_FileSystem::copyAndMoveWithReplace()
{
    makeFile("src", "new");
    makeFile("dst", "old");
    auto copied = FS::copy(path("src"), path("dst"), false);
    QVERIFY(!copied);
    // Without permission to replace, the copy is refused and both files keep their content.
    QCOMPARE(copied.error().code(), EEXIST);
    QCOMPARE(contentOf("dst"), QByteArray("old"));
    QCOMPARE(contentOf("src"), QByteArray("new"));

    QVERIFY(FS::copy(url("src"), url("dst"), true));
    QCOMPARE(contentOf("dst"), QByteArray("new"));

    QVERIFY(FS::move(path("src"), path("fresh"), true));
    QVERIFY(!QFile::exists(path("src")));
    QCOMPARE(contentOf("fresh"), QByteArray("new"));

    // A folder moved over a file, and a file over a folder.
    makeFile("tree/x", "t");
    QVERIFY(FS::move(url("tree"), url("fresh"), true));
    QCOMPARE(contentOf("fresh/x"), QByteArray("t"));
    // dst holds "new" from the copy above, so this text must take the place of the folder that
    // fresh has just become.
    QVERIFY(FS::move(url("dst"), url("fresh"), true));
    QCOMPARE(contentOf("fresh"), QByteArray("new"));

    const auto missing = FS::move(path("none"), path("fresh"), true);
    QVERIFY(!missing);
    QCOMPARE(missing.error().code(), ENOENT);
    // A missing source must be found out before the existing destination is touched.
    QCOMPARE(contentOf("fresh"), QByteArray("new"));
}

void tst_FileSystem::failedReplaceKeepsDestination()
{
    makeFile("src/a");
    // A named pipe cannot be copied, so the copy of this folder fails after the destination was
    // already found to exist.
    QCOMPARE(::mkfifo(QFile::encodeName(path("src/pipe")).constData(), 0600), 0);
    makeFile("dst/keep", "precious");
    QVERIFY(!FS::copy(path("src"), path("dst"), true));
    QCOMPARE(contentOf("dst/keep"), QByteArray("precious"));
    QVERIFY(!FS_OLD::move(path("nothing"), path("dst"), true));
    QCOMPARE(contentOf("dst/keep"), QByteArray("precious"));
    // No half-made copy or set-aside destination may remain beside the two folders.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({ "dst", "src" }));
}

void tst_FileSystem::trashList()
{
    makeFile("one");
    makeFile("three");
    // The missing item in the middle does not stop the rest: three is still trashed, yet the whole
    // call fails and plays no sound.
    const auto trashed = FS::deleteToTrash(QList<QUrl> { url("one"), url("two"), url("three") }, true);
    QVERIFY(!trashed);
    QVERIFY(!QFile::exists(path("one")) && !QFile::exists(path("three")));
    QVERIFY(m_sounds.isEmpty());

    // An empty list counts as success, so the sound is played.
    QVERIFY(FS::deleteToTrash(QList<QUrl> {}, true));
    QCOMPARE(m_sounds, QList<int>({ 16 }));

    TestSupport::StdoutCapture out;
    QVERIFY(!FS_OLD::deleteToTrash(path("gone"), false));
    QCOMPARE(m_sounds.size(), 1);
    QVERIFY(out.text().startsWith(
        "FS: going to move to trash : " + path("gone").toUtf8() + "\nFS: cant delete "));
}

void tst_FileSystem::listings()
{
    makeFile("d/file");
    makeFile("d/.hidden/x");
    makeFile("d/sub/y");
    auto folders = FS::subDirectories(url("d"));
    QVERIFY(folders);
    // Of the three entries, file is no folder and .hidden is skipped, which leaves sub.
    QCOMPARE(folders->size(), 1);
    QCOMPARE(urlPath(folders->first()), path("d/sub"));
    // FS reports the missing folder as an error, FS_OLD only as an empty list.
    QVERIFY(!FS::subDirectories(url("missing")));
    QVERIFY(FS_OLD::subDirectories(url("missing")).isEmpty());

    QCOMPARE(FS::contentOfDirectory(url("missing"), true)->size(), 0);
    QVERIFY(!FS::contentOfDirectory(url("missing"), false));
    QCOMPARE(FS::contentOfDirectory(url("d"), false)->size(), 2);
}

void tst_FileSystem::fileViewerRequests()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        QSKIP("no session bus");
    FakeFileViewer viewer;
    // The bus refuses the name if another program owns it, and the test then fails here.
    QVERIFY(bus.registerService("org.freedesktop.FileManager1"));
    QVERIFY(bus.registerObject("/org/freedesktop/FileManager1", &viewer, QDBusConnection::ExportAllSlots));

    makeFile("f");
    const QString folder = url("").toString();
    const QString file = url("f").toString();
    // A folder is opened itself, while a file, or a folder with the flag set, is shown as an item.
    // The empty URL sends nothing, so these six calls make five requests.
    FS::showInFinder(url(""));
    FS::showInFinder(path("f"));
    FS::showInFinder(url(""), true);
    FS::showInFinder(QUrl());
    FS_OLD::showInFinder(url(""));
    FS::openGetInfoWnd(QList<QUrl> { url("f"), url("") });
    // The retrying comparison runs the event loop, through which the bus calls reach the viewer's
    // slots.
    QTRY_COMPARE(viewer.calls.size(), 5);
    // Requests are sent without waiting, so they may arrive in any order.
    QStringList expected { "folders " + folder, "items " + file, "items " + folder, "folders " + folder,
        "info " + file + " " + folder };
    expected.sort();
    viewer.calls.sort();
    QCOMPARE(viewer.calls, expected);
    bus.unregisterObject("/org/freedesktop/FileManager1");
    bus.unregisterService("org.freedesktop.FileManager1");
}

void tst_FileSystem::oldMoveAndDelete()
{
    makeFile("src", "new");
    makeFile("dst", "old");
    // The missing source must be noticed first, or replacing would cost the old content of dst.
    QVERIFY(!FS_OLD::move(url("missing"), url("dst"), true));
    QCOMPARE(contentOf("dst"), QByteArray("old"));
    QVERIFY(!FS_OLD::move(path("src"), path("dst"), false));
    QVERIFY(FS_OLD::move(url("src"), url("dst"), true));
    QCOMPARE(contentOf("dst"), QByteArray("new"));

    TestSupport::StdoutCapture out;
    // The flag set to true suppresses the messages that the second call prints.
    FS_OLD::delete_(path("missing"), true);
    QVERIFY(out.text().isEmpty());
    FS_OLD::delete_(path("missing"), false);
    QCOMPARE(out.text(),
        "FS: going to delete file: " + path("missing").toUtf8() + "\nFS: cant delete "
            + path("missing").toUtf8() + "\nNo such file or directory\n");

    QVERIFY(FS_OLD::deleteNew(url("dst")));
    QVERIFY(!FS_OLD::deleteNew(url("dst")));
}

void tst_FileSystem::oldMkdirAndListings()
{
    TestSupport::StdoutCapture out;
    // The old function prints the error in addition to returning it.
    const auto made = FS_OLD::mkdir(m_dir->path());
    QVERIFY(!made);
    QCOMPARE(made.error().localizedDescription(), "Dir already exist: " + m_dir->path());
    QCOMPARE(out.text(),
        "Can't create dir at path : " + m_dir->path().toUtf8()
            + ". \nError: Dir already exist: " + m_dir->path().toUtf8() + "\n");

    makeFile("s/f");
    makeFile("s/.h");
    QStringList listed;
    // Despite the false flag, the old listing goes into subfolders and includes hidden files.
    for (const QUrl &u : FS_OLD::contentOfDirectory(url(""), false))
        listed << QDir(m_dir->path()).relativeFilePath(urlPath(u));
    listed.sort();
    QCOMPARE(listed, QStringList({ "s", "s/.h", "s/f" }));
    QVERIFY(FS_OLD::contentOfDirectory(url("missing"), true).isEmpty());
    // The output still begins with the message of mkdir, so only its end is compared.
    QVERIFY(out.text().endsWith("Can't get dirs from: " + path("missing").toUtf8() + "\n"));
}

QTEST_MAIN(tst_FileSystem)
#include "tst_FileSystem.moc"
