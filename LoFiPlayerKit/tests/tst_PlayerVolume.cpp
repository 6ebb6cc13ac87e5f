/*
 * Checks how a stored setting becomes a volume from 0 to 100: PlayerVolume::restored takes a
 * QVariant and gives an optional integer, which is empty when nothing was stored.
 */
#include "LoFiPlayerKit/Player/PlayerVolume.h"

#include <QTest>

#include <limits>

using namespace LoFiPlayerKit;

using OptionalInt = std::optional<int>;

class tst_PlayerVolume : public QObject
{
    Q_OBJECT
private slots:
    void restoredVolume_data();
    void restoredVolume();
};

void tst_PlayerVolume::restoredVolume_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<OptionalInt>("volume");
    QTest::newRow("nothing stored") << QVariant() << OptionalInt();
    QTest::newRow("whole number") << QVariant(30.0) << OptionalInt(30);
    // Rounds to the nearest whole number: 37.5 gives 38 and 99.49 gives 99.
    QTest::newRow("half rounds up") << QVariant(37.5) << OptionalInt(38);
    QTest::newRow("under a half rounds down") << QVariant(99.49) << OptionalInt(99);
    QTest::newRow("above the range") << QVariant(150.0) << OptionalInt(100);
    QTest::newRow("below the range") << QVariant(-3.0) << OptionalInt(0);
    // Finite but far beyond int, so it must be clamped before the conversion, which C++ leaves
    // undefined for a value out of range.
    QTest::newRow("beyond a whole number") << QVariant(1e300) << OptionalInt(100);
    QTest::newRow("not a number") << QVariant(std::numeric_limits<double>::quiet_NaN()) << OptionalInt(50);
    // Not clamped to 0 despite the minus sign: infinity gives the fallback 50, as NaN does.
    QTest::newRow("infinite") << QVariant(-std::numeric_limits<double>::infinity()) << OptionalInt(50);
    QTest::newRow("stored as an integer") << QVariant(qint64(64)) << OptionalInt(64);
}

void tst_PlayerVolume::restoredVolume()
{
    QFETCH(QVariant, stored);
    QFETCH(OptionalInt, volume);
    QCOMPARE(PlayerVolume::restored(stored), volume);
}

QTEST_APPLESS_MAIN(tst_PlayerVolume)
#include "tst_PlayerVolume.moc"
