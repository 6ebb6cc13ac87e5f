/*
 * Checks the identifiers StatsFile derives, partly against values computed here by hand.
 * stableUUID turns an id and a whole second into a new id, tombstoneIndex reduces deletions to one
 * second per id, and resurrectionId uses both to walk from a deleted id to a free one. That walk
 * works only while both cut times to seconds in the same way.
 */
#include "StatsFixtures.h"

#include <QTest>

using namespace Tavelune;
using namespace StatsFixtures;

class tst_StatsIdentifiers : public QObject
{
    Q_OBJECT
private slots:
    void stableIdentifierPerWholeSecond();
    void tombstoneIndexKeepsEarliestSecond();
    void chainResolution();
    void legacyIdentifiers();
};

void tst_StatsIdentifiers::stableIdentifierPerWholeSecond()
{
    const QUuid x = uuid(42);
    const QUuid a = StatsFile::stableUUID(x, utc("2024-03-05T10:00:00.100Z"));
    QCOMPARE(StatsFile::stableUUID(x, utc("2024-03-05T10:00:00.900Z")), a);
    QVERIFY(StatsFile::stableUUID(x, utc("2024-03-05T10:00:01Z")) != a);
    const QByteArray bytes = a.toRfc4122();
    // Version 5 and the two variant bits 10 are stamped in, although the digest is SHA-256 and not
    // the SHA-1 that version 5 names.
    QCOMPARE(uchar(bytes[6]) >> 4, 5);
    QCOMPARE(uchar(bytes[8]) >> 6, 2);
    // The key is "<UPPER-CASE ID>|<seconds>" hashed with SHA-256.
    const QByteArray key = "00000000-0000-4000-8000-000000000042|" + QByteArray::number(1709632800);
    QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha256).left(16);
    digest[6] = char((uchar(digest[6]) & 0x0F) | 0x50);
    digest[8] = char((uchar(digest[8]) & 0x3F) | 0x80);
    QCOMPARE(a, QUuid::fromRfc4122(digest));
}

// Both list orders are tried, so neither a first-wins nor a last-wins index passes: 50200 ms is
// the earlier deletion and is cut to 50000.
void tst_StatsIdentifiers::tombstoneIndexKeepsEarliestSecond()
{
    const SessionTombstone late { uuid(1), QDateTime::fromMSecsSinceEpoch(100700, Qt::UTC) };
    const SessionTombstone early { uuid(1), QDateTime::fromMSecsSinceEpoch(50200, Qt::UTC) };
    QCOMPARE(StatsFile::tombstoneIndex({ late, early }).value(uuid(1)).toMSecsSinceEpoch(), 50000);
    QCOMPARE(StatsFile::tombstoneIndex({ early, late }).value(uuid(1)).toMSecsSinceEpoch(), 50000);
}

void tst_StatsIdentifiers::chainResolution()
{
    const QUuid x = uuid(7);
    QCOMPARE(StatsFile::resurrectionId(x, {}), (StatsFile::Resolution { x, 0 }));

    const QDateTime when = utc("2024-03-05T10:00:00Z");
    QList<SessionTombstone> graves;
    std::vector<QUuid> chain { x };
    // Buries sixteen ids in a row, each derived from the one before, so chain[0] to chain[15] have
    // tombstones and chain[16] is free.
    for (int i = 0; i < 16; ++i) {
        graves.push_back({ chain.back(), when });
        chain.push_back(StatsFile::stableUUID(chain.back(), when));
    }
    auto index = StatsFile::tombstoneIndex({ graves.front() });
    QCOMPARE(StatsFile::resurrectionId(x, index), (StatsFile::Resolution { chain[1], 1 }));
    index = StatsFile::tombstoneIndex(graves);
    QCOMPARE(StatsFile::resurrectionId(x, index), (StatsFile::Resolution { chain[16], 16 }));
    graves.push_back({ chain.back(), when });
    // With chain[16] buried as well, the walk gives up after sixteen steps and returns no id.
    QCOMPARE(StatsFile::resurrectionId(x, StatsFile::tombstoneIndex(graves)), std::nullopt);
}

void tst_StatsIdentifiers::legacyIdentifiers()
{
    const LegacySession a { QDateTime::fromSecsSinceEpoch(1709632800, Qt::UTC), 1500,
        LegacySessionType::work };
    QCOMPARE(StatsFile::legacySessionId(a), StatsFile::legacySessionId(a));
    LegacySession b = a;
    // The type has to be part of the key, or a work and a break entry with equal start and length
    // would share an id.
    b.type = LegacySessionType::break_;
    QVERIFY(StatsFile::legacySessionId(a) != StatsFile::legacySessionId(b));
    // The key writes reals with a fractional part: "1709632800.0|1500.0|0".
    QByteArray digest
        = QCryptographicHash::hash("1709632800.0|1500.0|0", QCryptographicHash::Sha256).left(16);
    digest[6] = char((uchar(digest[6]) & 0x0F) | 0x50);
    digest[8] = char((uchar(digest[8]) & 0x3F) | 0x80);
    QCOMPARE(StatsFile::legacySessionId(a), QUuid::fromRfc4122(digest));
}

QTEST_GUILESS_MAIN(tst_StatsIdentifiers)
#include "tst_StatsIdentifiers.moc"
