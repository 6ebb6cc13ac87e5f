/*
 * Checks how a thumbnail travels from an HTTP reply to a JPEG on disk and on to a scaled image in
 * memory, and when a step is left out because a copy is already there. Before each test, init()
 * makes a fresh temporary folder, a local HTTP stub and a cache over the two, so files and
 * requests counted in one test cannot come from another. Some of the work runs on the global
 * thread pool and load() answers later through the event loop, so tests poll with the QTRY_ macros
 * or drain the pool before they assert.
 */
#include "LoFiPlayerKit/ThumbCache.h"
#include "LoFiPlayerKit/ThumbImages.h"
#include "LoFiTestEnvironment.h"
#include "TestSupport/HttpStub.h"
#include "TestSupport/WriteFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

using namespace LoFiPlayerKit;
using TestSupport::HttpStub;
using Size = ThumbCache::Size;

namespace {

const QString video = QStringLiteral("dQw4w9WgXcQ");

// A JPEG of noise, so it does not compress below the size rules.
QByteArray noiseJpeg(int width, int height)
{
    // The fixed seed gives the same pixels, and so the same file size, on every run; the size
    // checks in the tests depend on that.
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = 0xff000000u | random.bounded(0x1000000u);
    }
    // The optional is dereferenced unchecked, so the encoder must succeed for the sizes the tests
    // ask for.
    return *jpegData(image, 85);
}

QSize imageSize(const std::optional<QImage> &image)
{
    // No image becomes the invalid size (-1, -1), so a missing result shows up as a failed
    // comparison instead of a read from an empty optional.
    return image ? image->size() : QSize();
}

} // namespace

class tst_ThumbCache : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void diskRules();
    void largeFileIsShrunk();
    void storeKeepsTheRequestedSize();
    void variantOrder();
    void firstAcceptedBodyDecides();
    void invalidIdsNeverReachTheNetworkOrDisk();
    void prefetchSkipsFilesOnDisk();
    void warmOncePerSize();
    void prune_data();
    void prune();
    void memoryLimits();
    void sharedCacheIsInTheProgramsCacheFolder();

private:
    // Members are destroyed in reverse order: the cache goes before the stub it asks and the
    // folder it writes to.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<HttpStub> m_stub;
    std::shared_ptr<ThumbCache> m_cache;
};

void tst_ThumbCache::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_stub = std::make_unique<HttpStub>();
    // Must come before any load or prefetch, or the requests would go to the real service instead
    // of the stub.
    LoFiTest::useEndpoints(m_stub->baseUrl());
    m_cache = std::make_shared<ThumbCache>(m_dir->filePath("YTThumbs"));
}

void tst_ThumbCache::cleanup()
{
    // Pool jobs may still be writing files or filling the memory cache, so they finish before the
    // cache is released and before the next init() deletes the folder.
    QThreadPool::globalInstance()->waitForDone();
    m_cache.reset();
}

void tst_ThumbCache::diskRules()
{
    QVERIFY(!m_cache->image(video, Size::row));
    QVERIFY(m_stub->requests().empty());

    // 1024 bytes is still too small to count as a thumbnail. The file is refused but stays on
    // disk: reading does not clean up.
    TestSupport::writeFile(m_cache->fileURL(video), QByteArray(1024, 'x'));
    QVERIFY(!m_cache->image(video, Size::row));
    QVERIFY(QFile::exists(m_cache->fileURL(video)));

    QByteArray small = noiseJpeg(16, 9);
    QVERIFY(small.size() < 1025);
    // One byte over the limit is enough. The zeros follow the JPEG's end marker, where the decoder
    // no longer looks, so the picture still decodes. It comes back as 16x9, which shows that small
    // pictures are not enlarged to the row size.
    small.append(QByteArray(1025 - small.size(), '\0'));
    TestSupport::writeFile(m_cache->fileURL(video), small);
    QCOMPARE(imageSize(m_cache->image(video, Size::row)), QSize(16, 9));
    QVERIFY(m_cache->cachedImage(video, Size::row));
    // Memory entries are kept per size, so reading the row image leaves the form size absent.
    QVERIFY(!m_cache->cachedImage(video, Size::form));
}

void tst_ThumbCache::largeFileIsShrunk()
{
    TestSupport::writeFile(m_cache->fileURL(video), noiseJpeg(1280, 720));
    // A row is at most 128 wide: 1280x720 divided by ten is 128x72. The same call also rewrites
    // the file, which is why it is opened only afterwards.
    QCOMPARE(imageSize(m_cache->image(video, Size::row)), QSize(128, 72));
    QFile file(m_cache->fileURL(video));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The disk copy is brought down to 736 wide, and 736 * 720 / 1280 gives 414.
    QCOMPARE(imagePixelSize(file.readAll()), std::optional(QSize(736, 414)));
}

void tst_ThumbCache::storeKeepsTheRequestedSize()
{
    // Two results come from one body: the form image in memory, 192 * 720 / 1280 = 108 high, and
    // the 736x414 file. The other sizes are not made in advance.
    QCOMPARE(imageSize(m_cache->store(noiseJpeg(1280, 720), video, Size::form)), QSize(192, 108));
    QVERIFY(m_cache->cachedImage(video, Size::form));
    QVERIFY(!m_cache->cachedImage(video, Size::row));
    QVERIFY(!m_cache->cachedImage(video, Size::poster));
    QFile file(m_cache->fileURL(video));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(imagePixelSize(file.readAll()), std::optional(QSize(736, 414)));
    QVERIFY(!m_cache->store("not an image", video, Size::row));
}

void tst_ThumbCache::variantOrder()
{
    // The stub has no route for maxresdefault, and sddefault answers 200 with only 800 bytes, too
    // few to be accepted. Both send the loader on to the next variant, so a success status alone
    // does not end the search.
    m_stub->route("/vi/" + video + "/sddefault.jpg", { 200, QByteArray(800, 'x') });
    m_stub->route("/vi/" + video + "/hqdefault.jpg", { 200, noiseJpeg(480, 360) });
    std::optional<QImage> result;
    int calls = 0;
    m_cache->load(video, Size::row, [&](const std::optional<QImage> &image) {
        result = image;
        ++calls;
    });
    QTRY_COMPARE(calls, 1);
    // 480x360 scaled to a width of 128 gives a height of 96; the 4:3 shape is kept and not
    // cropped.
    QCOMPARE(imageSize(result), QSize(128, 96));
    QStringList paths;
    for (const auto &request : m_stub->requests())
        paths << request.path;
    QCOMPARE(paths,
        (QStringList { "/vi/" + video + "/maxresdefault.jpg", "/vi/" + video + "/sddefault.jpg",
            "/vi/" + video + "/hqdefault.jpg" }));
    QVERIFY(QFile::exists(m_cache->fileURL(video)));
}

void tst_ThumbCache::firstAcceptedBodyDecides()
{
    // 2000 bytes pass the size rule although they are no picture. That ends the search: decoding
    // fails, the caller gets no image, and the good sddefault is never requested.
    m_stub->route("/vi/" + video + "/maxresdefault.jpg", { 200, QByteArray(2000, 'x') });
    m_stub->route("/vi/" + video + "/sddefault.jpg", { 200, noiseJpeg(480, 360) });
    int calls = 0;
    // Starts with a real image, so an empty result proves that the callback assigned it.
    std::optional<QImage> result = QImage(1, 1, QImage::Format_RGB32);
    m_cache->load(video, Size::row, [&](const std::optional<QImage> &image) {
        result = image;
        ++calls;
    });
    QTRY_COMPARE(calls, 1);
    QVERIFY(!result);
    QCOMPARE(m_stub->requests().size(), size_t(1));
}

void tst_ThumbCache::invalidIdsNeverReachTheNetworkOrDisk()
{
    int calls = 0;
    m_cache->load("../../etc/x", Size::row, [&](const std::optional<QImage> &image) {
        // A failing QVERIFY leaves only the lambda, before the counter goes up, so the wait for
        // one call below fails as well.
        QVERIFY(!image);
        QVERIFY(QThread::currentThread() == qApp->thread());
        ++calls;
    });
    // Even a refusal known at once is not delivered inside load(); the callback comes later, on
    // the main thread, so callers need not expect re-entry.
    QCOMPARE(calls, 0);
    QTRY_COMPARE(calls, 1);
    QVERIFY(m_stub->requests().empty());
    // Unacceptable ids share one harmless file name, so no part of the text reaches the path. The
    // second id has the right length of eleven and fails only by its dot.
    QCOMPARE(QFileInfo(m_cache->fileURL("../../etc/x")).fileName(), QStringLiteral("invalid.jpg"));
    QCOMPARE(QFileInfo(m_cache->fileURL("dQw4w9WgXc.")).fileName(), QStringLiteral("invalid.jpg"));
}

void tst_ThumbCache::prefetchSkipsFilesOnDisk()
{
    const QString missing = QStringLiteral("ydPWIQ-B1yM");
    TestSupport::writeFile(m_cache->fileURL(video), noiseJpeg(64, 36));
    m_stub->setFallback({ 404, {} });
    m_cache->prefetch({ video, missing, "bad id" });
    // With 404 for everything, the one missing id is tried in all five variants. The id on disk
    // and the malformed one add nothing to the count.
    QTRY_COMPARE(m_stub->requests().size(), size_t(5));
    for (const auto &request : m_stub->requests())
        QVERIFY(request.path.startsWith("/vi/" + missing + "/"));
}

void tst_ThumbCache::warmOncePerSize()
{
    TestSupport::writeFile(m_cache->fileURL(video), noiseJpeg(64, 36));
    m_cache->warm({ video }, Size::row);
    QTRY_VERIFY(m_cache->cachedImage(video, Size::row));
    QThreadPool::globalInstance()->waitForDone();
    // A null image overwrites the warmed entry and serves as a marker: had the second warm() read
    // the file again, a real picture would have replaced it.
    m_cache->memory().insert(ThumbCache::memoryKey(video, Size::row), QImage()); // forget it
    m_cache->warm({ video }, Size::row);
    QThreadPool::globalInstance()->waitForDone();
    QVERIFY(m_cache->cachedImage(video, Size::row)->isNull());
    // The record of what was warmed is per size, so the poster is still loaded, and at 64x36 it is
    // not enlarged.
    m_cache->warm({ video }, Size::poster);
    QTRY_COMPARE(imageSize(m_cache->cachedImage(video, Size::poster)), QSize(64, 36));
}

void tst_ThumbCache::prune_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("left");
    // Pruning starts above 300 files and then goes down to 200, so it does not run again for each
    // new file.
    QTest::newRow("310: oldest removed") << 310 << 200;
    QTest::newRow("300: nothing removed") << 300 << 300;
}

void tst_ThumbCache::prune()
{
    QFETCH(int, files);
    QFETCH(int, left);
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-30);
    QDir dir(m_cache->cacheDir());
    for (int i = 0; i < files; ++i) {
        QFile file(dir.filePath(QStringLiteral("f%1.jpg").arg(i, 3, 10, QChar('0'))));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Made in this order, and dated in it, whichever time the file system keeps.
        QVERIFY(file.setFileTime(start.addSecs(i * 60), QFileDevice::FileModificationTime));
    }
    // The cache from init() was built with make_shared and left the files alone; create() is what
    // starts the pruning.
    auto pruned = ThumbCache::create(m_cache->cacheDir());
    QTRY_COMPARE(dir.entryList(QDir::Files).size(), left);
    // With 300 files the wait above succeeds at once, so the count is taken again after the pool
    // is idle, to catch a late removal.
    QThreadPool::globalInstance()->waitForDone();
    QCOMPARE(dir.entryList(QDir::Files).size(), left);
    if (left < files) {
        // 310 files less 200 leaves 110 to remove, f000 to f109, which makes f110 the oldest
        // survivor.
        QVERIFY(!dir.exists("f109.jpg"));
        QVERIFY(dir.exists("f110.jpg"));
    }
}

void tst_ThumbCache::memoryLimits()
{
    // The cost limit is set far out of reach, so only the count of three can evict.
    ThumbMemoryCache byCount(3, 1 << 30);
    for (int i = 0; i < 4; ++i)
        byCount.insert(QString::number(i), QImage(2, 2, QImage::Format_RGB32));
    QVERIFY(!byCount.contains("0"));
    QCOMPARE(byCount.count(), 3);
    // Reading an entry renews it, so inserting "4" drops "2" and not "1".
    QVERIFY(byCount.object("1")); // now the most recent
    byCount.insert("4", QImage(2, 2, QImage::Format_RGB32));
    QVERIFY(byCount.contains("1"));
    QVERIFY(!byCount.contains("2"));

    // Now the count limit of 256 is out of reach for 40 posters and the cost decides. At four
    // bytes a pixel a poster takes 1,218,816 bytes, so 27 fit into 32 MiB.
    ThumbMemoryCache byCost(256, 32 * 1024 * 1024);
    const QImage poster(736, 414, QImage::Format_RGB32);
    for (int i = 0; i < 40; ++i)
        byCost.insert(QString::number(i), poster);
    QVERIFY(byCost.totalCost() <= 32 * 1024 * 1024);
    QCOMPARE(byCost.count(), qsizetype(32 * 1024 * 1024 / ThumbMemoryCache::cost(poster)));
    QVERIFY(byCost.contains("39"));
}

// The process-wide cache lives in the program's own cache folder; a folder of
// thumbnails an older version left directly in the user's caches is not used
// and not pruned.
void tst_ThumbCache::sharedCacheIsInTheProgramsCacheFolder()
{
    // Test mode moves the standard locations away from the user's real caches, so it has to be set
    // before any path is asked for. The application name must likewise be in place before shared()
    // is first used, since it is part of the expected folder.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setApplicationName(QStringLiteral("Tavelune"));
    const QDir caches(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));
    const QString left = caches.filePath(QStringLiteral("YTThumbs/") + video + QStringLiteral(".jpg"));
    TestSupport::writeFile(left, noiseJpeg(64, 36));

    QCOMPARE(ThumbCache::shared().cacheDir(), caches.filePath(QStringLiteral("Tavelune/YTThumbs")));
    QVERIFY(QFileInfo(ThumbCache::shared().cacheDir()).isDir());
    QThreadPool::globalInstance()->waitForDone();
    QVERIFY(QFileInfo::exists(left));
}

QTEST_MAIN(tst_ThumbCache)
#include "tst_ThumbCache.moc"
