#pragma once

#include "LoFiPlayerKit/ThumbMemoryCache.h"

#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace LoFiPlayerKit {

// Video thumbnails: one JPEG per video on disk (longer side at most 736 px,
// "<the program's caches>/YTThumbs/<id>.jpg") and decoded images of three
// sizes in memory. Downloads run on the main thread's network session;
// decoding, encoding and file work run on the global thread pool; completions
// come back on the main thread. Every failure ends quietly without an image.
class ThumbCache final : public std::enable_shared_from_this<ThumbCache>
{
public:
    // The longer side in pixels.
    enum class Size { row = 128, form = 192, poster = 736 };

    using Completion = std::function<void(const std::optional<QImage> &)>;

    // The process-wide cache, in the program's own folder of the user's caches.
    static ThumbCache &shared();
    // A cache on `folder` (made when missing), pruned once in the background.
    static std::shared_ptr<ThumbCache> create(const QString &folder);

    const QString &cacheDir() const { return m_cacheDir; }
    static QString memoryKey(const QString &videoId, Size size);

    // Memory only: no file access, no network. Safe on any thread.
    std::optional<QImage> cachedImage(const QString &videoId, Size size);
    // Memory, then the file on disk; never downloads. Off the main thread.
    std::optional<QImage> image(const QString &videoId, Size size);
    // Downloads the best thumbnail variant, stores it and hands the image of
    // `size` to `completion` (may be empty) on the main thread; an invalid id
    // gets none. Main thread.
    void load(const QString &videoId, Size size, Completion completion);
    // Downloads, in the background, the thumbnails whose file is missing.
    void prefetch(const QStringList &videoIds);
    // Loads existing files of `size` into memory, once per size per process.
    void warm(const QStringList &videoIds, Size size);

    // Encodes downloaded bytes to the disk file and keeps the image of `size`.
    std::optional<QImage> store(const QByteArray &downloaded, const QString &videoId, Size size);
    // "<id>.jpg" for a valid id, else "invalid.jpg", inside cacheDir().
    QString fileURL(const QString &videoId) const;
    // When the folder holds more than `maxFiles` entries, removes the oldest
    // dated ones (birth time, else modification time) until `keep` remain.
    void prune(int maxFiles, int keep);

    ThumbMemoryCache &memory() { return m_memory; }

    explicit ThumbCache(QString folder);

private:
    void fetchVariant(const QString &videoId, Size size, size_t variant, Completion completion);
    static void deliver(Completion completion, std::optional<QImage> image);

    QString m_cacheDir;
    ThumbMemoryCache m_memory;
    std::mutex m_warmLock;
    QSet<int> m_warmedSizes;
};

} // namespace LoFiPlayerKit
