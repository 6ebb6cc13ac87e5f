/*
 * Keeps a recency list of images and a hash from key to list position, both changed together under
 * one mutex. An insert adds at the front and then evicts from the back.
 */
#include "LoFiPlayerKit/ThumbMemoryCache.h"

namespace LoFiPlayerKit {

ThumbMemoryCache::ThumbMemoryCache(qsizetype countLimit, qint64 costLimit)
    : m_countLimit(countLimit)
    , m_costLimit(costLimit)
{ }

std::optional<QImage> ThumbMemoryCache::object(const QString &key)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_index.constFind(key);
    if (found == m_index.cend())
        return std::nullopt;
    // splice moves the node without invalidating iterators, so m_index needs no update.
    m_entries.splice(m_entries.begin(), m_entries, *found);
    return m_entries.front().image;
}

bool ThumbMemoryCache::contains(const QString &key) const
{
    std::lock_guard lock(m_mutex);
    return m_index.contains(key);
}

void ThumbMemoryCache::insert(const QString &key, const QImage &image)
{
    std::lock_guard lock(m_mutex);
    if (const auto found = m_index.constFind(key); found != m_index.cend()) {
        // The old entry's cost goes first, so replacing a key does not count it twice.
        m_totalCost -= (*found)->cost;
        m_entries.erase(*found);
        m_index.erase(found);
    }
    const qint64 entryCost = cost(image);
    m_entries.push_front(Entry { key, image, entryCost });
    m_index.insert(key, m_entries.begin());
    m_totalCost += entryCost;
    evictLocked();
}

void ThumbMemoryCache::evictLocked()
{
    // The newest entry goes last, yet an image that alone exceeds the cost limit is dropped too,
    // leaving the cache empty.
    while (!m_entries.empty() && (qsizetype(m_entries.size()) > m_countLimit || m_totalCost > m_costLimit)) {
        m_totalCost -= m_entries.back().cost;
        m_index.remove(m_entries.back().key);
        m_entries.pop_back();
    }
}

qsizetype ThumbMemoryCache::count() const
{
    std::lock_guard lock(m_mutex);
    return qsizetype(m_entries.size());
}

qint64 ThumbMemoryCache::totalCost() const
{
    std::lock_guard lock(m_mutex);
    return m_totalCost;
}

} // namespace LoFiPlayerKit
