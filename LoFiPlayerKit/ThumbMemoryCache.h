#pragma once

#include <QHash>
#include <QImage>
#include <QString>

#include <list>
#include <mutex>
#include <optional>

namespace LoFiPlayerKit {

// Decoded thumbnails by key, least recently used dropped first once the
// count or the total cost (width x height x 4 bytes) passes its limit.
// Safe from any thread.
class ThumbMemoryCache
{
public:
    ThumbMemoryCache(qsizetype countLimit, qint64 costLimit);

    std::optional<QImage> object(const QString &key);
    bool contains(const QString &key) const;
    void insert(const QString &key, const QImage &image);
    qsizetype count() const;
    qint64 totalCost() const;

    static qint64 cost(const QImage &image) { return qint64(image.width()) * image.height() * 4; }

private:
    struct Entry
    {
        QString key;
        QImage image;
        qint64 cost;
    };
    void evictLocked();

    const qsizetype m_countLimit;
    const qint64 m_costLimit;
    mutable std::mutex m_mutex;
    std::list<Entry> m_entries; // most recently used first
    QHash<QString, std::list<Entry>::iterator> m_index;
    qint64 m_totalCost = 0;
};

} // namespace LoFiPlayerKit
