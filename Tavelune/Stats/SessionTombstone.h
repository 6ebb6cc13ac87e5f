#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <QUuid>

namespace Tavelune {

// Marks a deleted session or project; the identifier stays retired for good, so
// the deletion wins whenever two copies of the database meet.
struct SessionTombstone
{
    QUuid id;
    QDateTime deletedAt;

    friend bool operator==(const SessionTombstone &, const SessionTombstone &) = default;
};

inline size_t qHash(const SessionTombstone &tombstone, size_t seed = 0)
{
    return qHashMulti(seed, tombstone.id, tombstone.deletedAt.toMSecsSinceEpoch());
}

} // namespace Tavelune
