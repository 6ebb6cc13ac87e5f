/*
 * Derives identifiers from content, so that the same input gives the same identifier on each run.
 * tombstoneIndex() gathers deletion times by identifier, and resurrectionId() walks that index,
 * moving from a deleted identifier to the one stableUUID() makes of it until it meets one that is
 * not deleted.
 */
#include "Tavelune/Stats/StatsFile.h"

#include "Tavelune/Stats/StatsTime.h"

#include <QCryptographicHash>

namespace Tavelune {

namespace {

constexpr qint64 chainLimit = 16;

// A name-based identifier in the layout of RFC 4122 version 5, from the first
// sixteen bytes of the SHA-256 digest of the key.
QUuid digestIdentifier(const QByteArray &key)
{
    QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha256).left(16);
    // The high bits carry version 5 and the variant: 0xAB in byte 6 becomes 0x5B, and 0xFF in byte
    // 8 becomes 0xBF.
    digest[6] = char((uchar(digest[6]) & 0x0F) | 0x50);
    digest[8] = char((uchar(digest[8]) & 0x3F) | 0x80);
    return QUuid::fromRfc4122(digest);
}

// Shortest text that reads back as the same number, always with a fractional part.
QByteArray realText(double value)
{
    QByteArray text = QByteArray::number(value, 'f', QLocale::FloatingPointShortest);
    // 1500 becomes 1500.0, while 0.5 stays; the text is hashed, so a change here changes the
    // identifiers.
    if (!text.contains('.') && !text.contains('e') && !text.contains("inf") && !text.contains("nan"))
        text += ".0";
    return text;
}

} // namespace

QUuid StatsFile::stableUUID(const QUuid &id, const QDateTime &deletedAt)
{
    return digestIdentifier(
        StatsTime::uuidText(id).toLatin1() + '|' + QByteArray::number(StatsTime::wholeSecond(deletedAt)));
}

StatsFile::TombstoneIndex StatsFile::tombstoneIndex(const QList<SessionTombstone> &tombstones)
{
    TombstoneIndex index;
    index.reserve(qsizetype(tombstones.size()));
    for (const auto &t : tombstones) {
        // The earliest second wins, whatever the order of the list, so the derived identifiers do
        // not depend on it.
        const QDateTime whole = StatsTime::truncatedToSecond(t.deletedAt);
        auto it = index.find(t.id);
        if (it == index.end())
            index.insert(t.id, whole);
        else if (*it > whole)
            *it = whole;
    }
    return index;
}

std::optional<StatsFile::Resolution> StatsFile::resurrectionId(
    const QUuid &id, const TombstoneIndex &tombstones)
{
    Resolution r { id, 0 };
    for (auto it = tombstones.constFind(r.id); it != tombstones.cend(); it = tombstones.constFind(r.id)) {
        // Sixteen hops are allowed; if the identifier they lead to is deleted too, the search
        // gives up.
        if (r.hops == chainLimit)
            return std::nullopt;
        r.id = stableUUID(r.id, *it);
        ++r.hops;
    }
    return r;
}

QUuid StatsFile::legacySessionId(const LegacySession &session)
{
    const double seconds = double(session.date.toMSecsSinceEpoch()) / 1000.0;
    return digestIdentifier(
        realText(seconds) + '|' + realText(session.duration) + '|' + QByteArray::number(int(session.type)));
}

bool StatsFile::sessionChanged(
    const QUuid &id, const QHash<QUuid, TimerSession> &before, const QHash<QUuid, TimerSession> &after)
{
    const auto b = before.constFind(id);
    const auto a = after.constFind(id);
    const bool inBefore = b != before.cend();
    const bool inAfter = a != after.cend();
    if (inBefore != inAfter)
        return true;
    // An identifier missing on both sides counts as unchanged.
    return inBefore && !(*b == *a);
}

} // namespace Tavelune
