/*
 * Tests the objects that asFS makes from a path string or a URL: what info() reports, deletion and
 * trashing, folder listings and image thumbnails. init gives each test, and each data row, a new
 * temporary folder and an empty list of sounds, and swaps in a player that only records the ids;
 * cleanup puts the default player back. Helpers turn short names into paths below that folder, so
 * a test states its files relative to it.
 */
#include "Vodoziriru/Files/FSFileInfo.h"
#include "Vodoziriru/Files/FSUrlFileInfo.h"
#include "Vodoziriru/Files/FSstr.h"
#include "Vodoziriru/Files/FSurl.h"
#include "Vodoziriru/Files/SystemSound.h"
#include "Vodoziriru/Files/URL+.h"
#include "Vodoziriru/Files/URL+Thumbnails.h"

#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

using namespace Vodoziriru;

class tst_FSObjects : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void name_data();
    void name();
    void kindAndPackage();
    void lastUseDate();
    void sizes();
    void deleting();
    void trash();
    void listings();
    void images();

private:
    // Assigning a new folder in init destroys the one before, and QTemporaryDir deletes its
    // contents with it.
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
};

void tst_FSObjects::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // The trash lives in the data folder, which must exist.
    QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)));
}

void tst_FSObjects::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_sounds.clear();
    SystemSound::setPlayer([this](int id) { m_sounds << id; });
}

void tst_FSObjects::cleanup()
{
    // The recording player captures this object, so it must not stay installed after the object is
    // gone.
    SystemSound::setPlayer(SystemSound::defaultPlayer());
}

void tst_FSObjects::name_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("file") << "/a/b.txt"
                          << "b.txt";
    QTest::newRow("trailing slash") << "/a/b/"
                                    << "b";
    // Neither the root nor an empty path has a last component, so both give the fallback text.
    QTest::newRow("root") << "/"
                          << "failedToGetName";
    QTest::newRow("empty") << ""
                           << "failedToGetName";
    QTest::newRow("relative") << "rel"
                              << "rel";
}

void tst_FSObjects::name()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(asFS(path)->info()->name(), name);
}

void tst_FSObjects::kindAndPackage()
{
    // Nothing exists at these paths: the name alone decides what counts as a package.
    QVERIFY(asFS(QString("/nowhere/Thing.localized"))->info()->isPackage());
    QVERIFY(!asFS(QString("/nowhere/Thing.app"))->info()->isPackage());

    // The last extension decides, so a.tar.gz is taken as gzip and not as a compressed tar
    // archive.
    QCOMPARE(asFS(QString("/x/a.tar.gz"))->info()->mimeType()->name(), QString("application/gzip"));
    QVERIFY(asFS(QString("/x/noextension"))->info()->mimeType()->isValid());
    QVERIFY(!asFS(QString("..."))->info()->mimeType());

    makeFile("tool");
    QVERIFY(!asFS(path("tool"))->info()->isExecutable());
    QVERIFY(QFile::setPermissions(path("tool"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(asFS(path("tool"))->info()->isExecutable());
    QVERIFY(asFS(url("tool"))->info()->isExecutable());
    // The temporary folder has its execute bit set, yet a folder does not count as executable.
    QVERIFY(!asFS(m_dir->path())->info()->isExecutable());
    QVERIFY(asFS(m_dir->path())->info()->isDirectory());
    QVERIFY(asFS(url(""))->info()->isDirectory());

    makeFile(".hidden");
    QVERIFY(asFS(path(".hidden"))->info()->isHidden());
    // A leading dot is not enough, the file must also exist.
    QVERIFY(!asFS(path(".missing"))->info()->isHidden());
    QVERIFY(!asFS(path("tool"))->info()->isHidden());

    QVERIFY(!asFS(path("tool"))->info()->addedToFSDate());
    QVERIFY(asFS(path("tool"))->info()->getAttributes().isEmpty());
}

void tst_FSObjects::lastUseDate()
{
    QVERIFY(!asFS(path("missing"))->info()->lastUseDate());
    makeFile("f");
    const auto when = [&](qint64 atime, qint64 mtime) {
        // The nanoseconds show that fractions are cut off: 2000000000.9 must read as 2000000000,
        // not be rounded up. The two calls below swap which time is later, and the later one is
        // expected in both.
        const struct timespec times[2] = { { atime, 900'000'000 }, { mtime, 100'000'000 } };
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path("f")).constData(), times, 0), 0);
    };
    when(2'000'000'000, 1'000'000'000);
    QCOMPARE(asFS(path("f"))->info()->lastUseDate()->toSecsSinceEpoch(), 2'000'000'000);
    when(1'000'000'000, 1'500'000'000);
    QCOMPARE(asFS(path("f"))->info()->lastUseDate()->toSecsSinceEpoch(), 1'500'000'000);
}

void tst_FSObjects::sizes()
{
    makeFile("empty", "");
    makeFile("three", "abc");
    QVERIFY(!asFS(m_dir->path())->info()->fileSizeString());
    QCOMPARE(asFS(path("empty"))->info()->fileSizeString(), std::optional<QString>(" - Zero KB"));
    QCOMPARE(asFS(path("three"))->info()->fileSizeBytes(), std::optional<quint64>(3));
    QVERIFY(asFS(path("three"))->info()->modificationDate()->isValid());
    QVERIFY(!asFS(path("missing"))->info()->modificationDate());
}

void tst_FSObjects::deleting()
{
    makeFile("own");
    makeFile("other/inner");
    const auto fs = asFS(path("own"));
    // An explicit path is deleted in place of the object's own, which is still there until delete_
    // is called without one.
    QVERIFY(fs->delete_(path("other")));
    QVERIFY(!QFileInfo::exists(path("other")));
    QVERIFY(fs->exist());
    QVERIFY(fs->delete_());
    QVERIFY(!fs->exist());
    const auto again = fs->delete_();
    QVERIFY(!again);
    QCOMPARE(again.error().code(), ENOENT);

    const auto byUrl = asFS(url("gone"))->delete_();
    QVERIFY(!byUrl);
    QCOMPARE(byUrl.error().localizedDescription(), "failed to delete file with url: " + path("gone"));

    asFS(url("made/here"))->makeSureDirExist().makeSureDirExist();
    QVERIFY(QFileInfo(path("made/here")).isDir());
}

void tst_FSObjects::trash()
{
    const auto missing = asFS(url("missing"))->deleteToTrash(true);
    QVERIFY(!missing);
    QCOMPARE(missing.error().domain(), QString("QFileDevice"));
    // A sound was asked for, but a failed move to the trash stays silent.
    QVERIFY(m_sounds.isEmpty());

    makeFile("bin-me");
    QVERIFY(asFS(url("bin-me"))->deleteToTrash(true));
    QVERIFY(!QFile::exists(path("bin-me")));
    QCOMPARE(m_sounds, QList<int>({ 16 }));
    makeFile("quiet");
    QVERIFY(asFS(url("quiet"))->deleteToTrash(false));
    QCOMPARE(m_sounds.size(), 1);
    makeFile("by-path");
    // Without an argument the sound is played, which brings the count from 1 to 2.
    QVERIFY(asFS(path("by-path"))->deleteToTrash());
    QCOMPARE(m_sounds.size(), 2);
}

void tst_FSObjects::listings()
{
    makeFile("d/.hidden");
    makeFile("d/a");
    makeFile("d/sub/b");
    auto direct = asFS(url("d"))->contentOfDirectory(false);
    QVERIFY(direct);
    QCOMPARE(direct->size(), 2);
    QCOMPARE(urlPath(direct->at(0)), path("d/a"));
    // Folders are listed with a trailing slash, which tells them from files.
    QVERIFY(direct->at(1).path().endsWith("/sub/"));
    // The deep listing counts .hidden, a, sub and sub/b, while the direct one leaves out the
    // hidden file.
    QCOMPARE(asFS(url("d"))->contentOfDirectory(true)->size(), 4);

    // A missing folder is an error for the direct listing but an empty result for the deep one.
    QVERIFY(!asFS(url("missing"))->contentOfDirectory(false));
    QCOMPARE(asFS(url("missing"))->contentOfDirectory(true)->size(), 0);
}

void tst_FSObjects::images()
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(image.save(path("wide.png")));
    makeFile("notes.txt", "not an image");

    QCOMPARE(asFS(url("wide.png"))->info()->getImgDimensions(), std::optional<IntSize>(IntSize { 40, 20 }));
    QVERIFY(!asFS(url("notes.txt"))->info()->getImgDimensions());
    QVERIFY(!asFS(url("missing.png"))->info()->getImgDimensions());

    // The image is fitted into the box with its 2:1 shape kept, so 10 by 10 gives 10 by 5. A box
    // larger than the image does not enlarge it.
    QCOMPARE(getImgThumbnailSync(url("wide.png"), QSize(10, 10))->size(), QSize(10, 5));
    QCOMPARE(getImgThumbnailSync(url("wide.png"), QSize(100, 100))->size(), QSize(40, 20));
    QVERIFY(!getImgThumbnailSync(url("notes.txt"), QSize(10, 10)));
    QCOMPARE(asFS(path("wide.png"))->info()->hiresThumbnail(8).size(), QSize(8, 4));
    QCOMPARE(asFS(path("wide.png"))->info()->hiresThumbnail(8.7).size(), QSize(8, 4));

    auto future = getImgThumbnail(url("wide.png"), QSize(10, 10));
    future.waitForFinished();
    // The asynchronous call takes the size at double scale: 10 by 10 becomes a box of 20 by 20,
    // and the image fills 20 by 10 of it.
    QCOMPARE(future.result()->size(), QSize(20, 10));
    auto none = getImgThumbnail(url("notes.txt"), QSize(10, 10));
    none.waitForFinished();
    QVERIFY(!none.result());
}

QTEST_MAIN(tst_FSObjects)
#include "tst_FSObjects.moc"
