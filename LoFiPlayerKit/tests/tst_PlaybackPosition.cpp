/*
 * Pins down two pure conversions with data tables: a saved playback position to whole seconds for
 * resuming, and a stored volume to an optional percentage. Each _data() slot fills the table for
 * the test of the same name, which runs once per row. The two round differently: positions are
 * truncated, volumes go to the nearest whole number.
 */
#include "LoFiPlayerKit/PlaybackPosition.h"
#include "LoFiPlayerKit/PlayerVolume.h"

#include <QTest>

#include <limits>

using namespace LoFiPlayerKit;

using OptionalPosition = std::optional<PlaybackPosition>;
using OptionalText = std::optional<QString>;
using OptionalInt = std::optional<int>;
// QTest keeps column values as metatypes, and these declarations let the optional types be used in
// addColumn() and QFETCH.
Q_DECLARE_METATYPE(OptionalPosition)
Q_DECLARE_METATYPE(OptionalText)
Q_DECLARE_METATYPE(OptionalInt)

// What the player keeps across a rebuilt page and a restart: the resume point
// and the stored volume.
class tst_PlaybackPosition : public QObject
{
    Q_OBJECT
private slots:
    void resumeSeconds_data();
    void resumeSeconds();
    void restoredVolume_data();
    void restoredVolume();
};

void tst_PlaybackPosition::resumeSeconds_data()
{
    const QString a = QStringLiteral("aaaaaaaaaaa");
    const QString b = QStringLiteral("bbbbbbbbbbb");
    QTest::addColumn<OptionalText>("current");
    QTest::addColumn<OptionalPosition>("position");
    QTest::addColumn<int>("seconds");
    QTest::newRow("truncated") << OptionalText(a) << OptionalPosition({ a, 754.8, false }) << 754;
    QTest::newRow("just under a minute") << OptionalText(a) << OptionalPosition({ a, 59.99, false }) << 59;
    QTest::newRow("exactly one second") << OptionalText(a) << OptionalPosition({ a, 1.0, false }) << 1;
    // Truncation turns 0.6 into 0, the same result as having nothing to resume.
    QTest::newRow("under a second") << OptionalText(a) << OptionalPosition({ a, 0.6, false }) << 0;
    QTest::newRow("live stream") << OptionalText(a) << OptionalPosition({ a, 754.8, true }) << 0;
    // A position counts only for the video it was saved from; with b saved and a current, playback
    // starts at 0.
    QTest::newRow("another video") << OptionalText(a) << OptionalPosition({ b, 754.8, false }) << 0;
    QTest::newRow("no current video") << OptionalText() << OptionalPosition({ a, 754.8, false }) << 0;
    QTest::newRow("no position") << OptionalText(a) << OptionalPosition() << 0;
    QTest::newRow("not finite") << OptionalText(a)
                                << OptionalPosition({ a, std::numeric_limits<double>::infinity(), false }) << 0;
    // 1e12 does not fit an int, so the result stops at the largest int. A plain cast of such a
    // double would be undefined behaviour.
    QTest::newRow("beyond a whole number") << OptionalText(a) << OptionalPosition({ a, 1e12, false })
                                           << std::numeric_limits<int>::max();
}

void tst_PlaybackPosition::resumeSeconds()
{
    QFETCH(OptionalText, current);
    QFETCH(OptionalPosition, position);
    QFETCH(int, seconds);
    // The qualification is needed because the test slot of the same name hides the function under
    // test.
    QCOMPARE(LoFiPlayerKit::resumeSeconds(current, position), seconds);
}

void tst_PlaybackPosition::restoredVolume_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<OptionalInt>("volume");
    // An empty result keeps "never stored" apart from a stored 0.
    QTest::newRow("nothing stored") << QVariant() << OptionalInt();
    QTest::newRow("whole number") << QVariant(30.0) << OptionalInt(30);
    QTest::newRow("half rounds up") << QVariant(37.5) << OptionalInt(38);
    QTest::newRow("under a half rounds down") << QVariant(99.49) << OptionalInt(99);
    QTest::newRow("above the range") << QVariant(150.0) << OptionalInt(100);
    QTest::newRow("below the range") << QVariant(-3.0) << OptionalInt(0);
    // The limit has to apply before the conversion to int, which cannot hold 1e300.
    QTest::newRow("beyond a whole number") << QVariant(1e300) << OptionalInt(100);
    // Values that are not finite give 50 instead of being clamped: negative infinity does not
    // become 0, though -3 does.
    QTest::newRow("not a number") << QVariant(std::numeric_limits<double>::quiet_NaN()) << OptionalInt(50);
    QTest::newRow("infinite") << QVariant(-std::numeric_limits<double>::infinity()) << OptionalInt(50);
    QTest::newRow("stored as an integer") << QVariant(qint64(64)) << OptionalInt(64);
}

void tst_PlaybackPosition::restoredVolume()
{
    QFETCH(QVariant, stored);
    QFETCH(OptionalInt, volume);
    QCOMPARE(PlayerVolume::restored(stored), volume);
}

QTEST_APPLESS_MAIN(tst_PlaybackPosition)
#include "tst_PlaybackPosition.moc"
