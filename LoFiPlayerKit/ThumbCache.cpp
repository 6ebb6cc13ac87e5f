/*
 * Serves thumbnails from memory, then disk, and fills both from downloads. load walks the download
 * variants until one answers with enough bytes, store scales and encodes them on the pool, and
 * deliver posts the result to the main thread. image is the reading side, going from memory to
 * file; prefetch and warm run these two paths ahead of need. Queued work holds the cache by
 * weak_ptr, so waiting work does not keep it alive, and the object must be owned by a shared_ptr.
 */
#include "LoFiPlayerKit/ThumbCache.h"

#include "LoFiPlayerKit/LoFiEndpoints.h"
#include "LoFiPlayerKit/LoFiHTTPSession.h"
#include "LoFiPlayerKit/ThumbImages.h"
#include "LoFiPlayerKit/VideoIdentifiers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>
#include <QThreadPool>

#include <algorithm>
#include <array>

namespace LoFiPlayerKit {

namespace {

constexpr int diskPixels = 736;
constexpr int jpegQuality = 85;
// Bodies and files of 1024 bytes or less count as no image.
constexpr qsizetype smallestAcceptedBytes = 1025;
// A 736x414 poster costs 1,218,816 bytes, so only 27 fit the byte limit; 128x72 rows cost 36,864
// and reach the count of 256 first.
constexpr qsizetype memoryCountLimit = 256;
constexpr qint64 memoryCostLimit = 32 * 1024 * 1024;
// Decoding a thumbnail never needs more; a hostile header cannot ask for more.
constexpr int decodeLimitMiB = 64;

// Tried in this order; the variant argument of fetchVariant is an index into it.
const std::array<const char *, 5> downloadVariants { "maxresdefault", "sddefault", "hqdefault", "mqdefault",
    "default" };

QString defaultCacheFolder()
{
    const QString caches = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (caches.isEmpty())
        return QDir(QDir::tempPath()).filePath(QStringLiteral("YTThumbs"));
    return QDir(caches).filePath(QStringLiteral("YTThumbs"));
}

void onPool(std::function<void()> work)
{
    QThreadPool::globalInstance()->start(std::move(work));
}

void onMain(std::function<void()> work)
{
    // Queued even when called from the main thread, so a completion never runs inside the call
    // that requested it.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

} // namespace

ThumbCache::ThumbCache(QString folder)
    : m_cacheDir(std::move(folder))
    , m_memory(memoryCountLimit, memoryCostLimit)
{
    // This limit applies to every QImageReader in the process, not just this cache's.
    QImageReader::setAllocationLimit(decodeLimitMiB);
    QDir().mkpath(m_cacheDir);
}

std::shared_ptr<ThumbCache> ThumbCache::create(const QString &folder)
{
    auto cache = std::make_shared<ThumbCache>(folder);
    onPool([weak = std::weak_ptr<ThumbCache>(cache)] {
        if (const auto cache = weak.lock())
            cache->prune(300, 200);
    });
    return cache;
}

ThumbCache &ThumbCache::shared()
{
    static const std::shared_ptr<ThumbCache> cache = create(defaultCacheFolder());
    return *cache;
}

QString ThumbCache::memoryKey(const QString &videoId, Size size)
{
    // The size is part of the key, so row, form and poster images of one video are separate
    // entries, as in x#128 and x#736.
    return videoId + u'#' + QString::number(int(size));
}

QString ThumbCache::fileURL(const QString &videoId) const
{
    // An id that sanitizing would change never becomes part of a path.
    const bool usable = sanitizedVideoID(videoId) == videoId;
    return QDir(m_cacheDir)
        .filePath(usable ? videoId + QStringLiteral(".jpg") : QStringLiteral("invalid.jpg"));
}

std::optional<QImage> ThumbCache::cachedImage(const QString &videoId, Size size)
{
    return m_memory.object(memoryKey(videoId, size));
}

std::optional<QImage> ThumbCache::image(const QString &videoId, Size size)
{
    if (!isValidVideoID(videoId))
        return std::nullopt;
    if (auto cached = cachedImage(videoId, size))
        return cached;
    QFile file(fileURL(videoId));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    file.close();
    if (bytes.size() < smallestAcceptedBytes)
        return std::nullopt;
    // Files larger than this cache writes (left by older versions) are shrunk.
    if (const auto pixels = imagePixelSize(bytes);
        pixels && std::max(pixels->width(), pixels->height()) > diskPixels + 1) {
        // A 1280x720 file is rewritten at 736x414. If shrinking or encoding fails the old file
        // stays, and the decode below uses the bytes already read.
        if (const auto shrunk = downscaledImage(bytes, diskPixels)) {
            if (const auto jpeg = jpegData(*shrunk, jpegQuality))
                writeFileAtomically(fileURL(videoId), *jpeg);
        }
    }
    auto decoded = downscaledImage(bytes, int(size));
    if (!decoded)
        return std::nullopt;
    m_memory.insert(memoryKey(videoId, size), *decoded);
    return decoded;
}

std::optional<QImage> ThumbCache::store(const QByteArray &downloaded, const QString &videoId, Size size)
{
    if (!isValidVideoID(videoId))
        return std::nullopt;
    const auto full = downscaledImage(downloaded, diskPixels);
    if (!full)
        return std::nullopt;
    const auto jpeg = jpegData(*full, jpegQuality);
    if (!jpeg)
        return std::nullopt;
    // The result is ignored: even without the file, the image is kept in memory and returned.
    writeFileAtomically(fileURL(videoId), *jpeg);
    std::optional<QImage> kept;
    // Decoded from the new JPEG, the same bytes image would read back from disk. A poster skips
    // this because full already meets that size limit.
    if (size != Size::poster)
        kept = downscaledImage(*jpeg, int(size));
    if (!kept)
        kept = full;
    m_memory.insert(memoryKey(videoId, size), *kept);
    return kept;
}

void ThumbCache::deliver(Completion completion, std::optional<QImage> image)
{
    if (!completion)
        return;
    onMain([completion = std::move(completion), image = std::move(image)] { completion(image); });
}

void ThumbCache::load(const QString &videoId, Size size, Completion completion)
{
    if (!isValidVideoID(videoId)) {
        deliver(std::move(completion), std::nullopt);
        return;
    }
    fetchVariant(videoId, size, 0, std::move(completion));
}

void ThumbCache::fetchVariant(const QString &videoId, Size size, size_t variant, Completion completion)
{
    if (variant >= downloadVariants.size()) {
        deliver(std::move(completion), std::nullopt);
        return;
    }
    const QUrl url = LoFiEndpoints::at(LoFiEndpoints::current().images,
        QStringLiteral("/vi/%1/%2.jpg").arg(videoId, QLatin1String(downloadVariants[variant])));
    lofiGet(url,
        [weak = weak_from_this(), videoId, size, variant, completion = std::move(completion)](
            const HttpResult &result) mutable {
            const auto cache = weak.lock();
            if (!cache)
                return;
            // Any failure moves to the next variant: a 404 at index 0 tries index 1, and after
            // index 4 the size check above ends with no image.
            if (!result.transportOk || result.status != 200 || result.body.size() < smallestAcceptedBytes) {
                cache->fetchVariant(videoId, size, variant + 1, std::move(completion));
                return;
            }
            // Decoding and file work leave the main thread here; moving completion out of the
            // captures is what needs the mutable lambdas.
            onPool([weak, body = result.body, videoId, size, completion = std::move(completion)]() mutable {
                const auto cache = weak.lock();
                deliver(std::move(completion), cache ? cache->store(body, videoId, size) : std::nullopt);
            });
        });
}

void ThumbCache::prefetch(const QStringList &videoIds)
{
    onPool([weak = weak_from_this(), videoIds] {
        const auto cache = weak.lock();
        if (!cache)
            return;
        for (const QString &videoId : videoIds) {
            // The file check runs on the pool, and load is posted back because it belongs to the
            // main thread.
            if (!isValidVideoID(videoId) || cache->m_memory.contains(memoryKey(videoId, Size::poster))
                || QFileInfo::exists(cache->fileURL(videoId)))
                continue;
            onMain([weak, videoId] {
                if (const auto cache = weak.lock())
                    cache->load(videoId, Size::poster, nullptr);
            });
        }
    });
}

void ThumbCache::warm(const QStringList &videoIds, Size size)
{
    {
        std::lock_guard lock(m_warmLock);
        if (m_warmedSizes.contains(int(size)))
            return;
        // Marked before the work starts, so a later call for this size returns at once even with
        // other ids.
        m_warmedSizes.insert(int(size));
    }
    onPool([weak = weak_from_this(), videoIds, size] {
        const auto cache = weak.lock();
        if (!cache)
            return;
        for (const QString &videoId : videoIds) {
            if (isValidVideoID(videoId) && !cache->m_memory.contains(memoryKey(videoId, size)))
                cache->image(videoId, size);
        }
    });
}

void ThumbCache::prune(int maxFiles, int keep)
{
    const QDir dir(m_cacheDir);
    if (!dir.exists())
        return;
    const QFileInfoList entries
        = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (entries.size() <= maxFiles)
        return;
    struct Dated
    {
        QString path;
        QDateTime when;
    };
    std::vector<Dated> dated;
    for (const QFileInfo &entry : entries) {
        // Not every file system keeps a birth time; the last change stands in.
        QDateTime when = entry.birthTime();
        if (!when.isValid())
            when = entry.lastModified();
        if (when.isValid())
            dated.push_back({ entry.filePath(), when });
    }
    std::stable_sort(
        dated.begin(), dated.end(), [](const Dated &a, const Dated &b) { return a.when < b.when; });
    // With limits 300 and 200, 320 dated entries lose the 120 oldest. Undated entries are not
    // candidates, and a negative count removes nothing.
    const qsizetype removeCount = qsizetype(dated.size()) - keep;
    for (qsizetype i = 0; i < removeCount; ++i)
        QFile::remove(dated[size_t(i)].path);
}

} // namespace LoFiPlayerKit
