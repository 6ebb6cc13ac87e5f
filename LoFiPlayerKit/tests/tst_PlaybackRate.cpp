/*
 * Tests stepping through the playback rates 1, 1.25, 1.5, 1.75 and 2, and the text shown for a
 * rate. Both are pure functions fed from data tables, so no application object is needed. The
 * second argument of nextRate() is true for faster and false for slower, and each row checks both
 * directions from the same starting rate.
 */
#include "LoFiPlayerKit/Player/PlaybackRate.h"

#include <QTest>

using namespace LoFiPlayerKit;

class tst_PlaybackRate : public QObject
{
    Q_OBJECT
private slots:
    void nextRate_data();
    void nextRate();
    void rateText_data();
    void rateText();
};

void tst_PlaybackRate::nextRate_data()
{
    QTest::addColumn<double>("current");
    QTest::addColumn<double>("faster");
    QTest::addColumn<double>("slower");
    QTest::newRow("normal speed is the floor") << 1.0 << 1.25 << 1.0;
    QTest::newRow("top of the ladder") << 2.0 << 2.0 << 1.75;
    QTest::newRow("middle step") << 1.5 << 1.75 << 1.25;
    // 1.74 is too far from 1.75 to count as that step, so going faster lands on 1.75 itself and
    // slower on 1.5.
    QTest::newRow("between steps") << 1.74 << 1.75 << 1.5;
    // 1.7505 is treated as 1.75. Without the tolerance, slower would give 1.75, a change nobody
    // could hear.
    QTest::newRow("a hair above a step counts as it") << 1.7505 << 2.0 << 1.5;
    QTest::newRow("a hair below a step counts as it") << 1.2495 << 1.5 << 1.0;
    // Outside the ladder both directions lead to its nearest end: 3.0 gives 2.0 either way.
    QTest::newRow("above the ladder") << 3.0 << 2.0 << 2.0;
    QTest::newRow("below the ladder") << 0.5 << 1.0 << 1.0;
}

void tst_PlaybackRate::nextRate()
{
    QFETCH(double, current);
    QFETCH(double, faster);
    QFETCH(double, slower);
    QCOMPARE(LoFiPlayerKit::nextRate(current, true), faster);
    QCOMPARE(LoFiPlayerKit::nextRate(current, false), slower);
}

void tst_PlaybackRate::rateText_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("text");
    QTest::newRow("1.0") << 1.0 << QStringLiteral("1×");
    QTest::newRow("1.25") << 1.25 << QStringLiteral("1.25×");
    QTest::newRow("1.5") << 1.5 << QStringLiteral("1.5×");
    QTest::newRow("1.75") << 1.75 << QStringLiteral("1.75×");
    QTest::newRow("1.8") << 1.8 << QStringLiteral("1.8×");
    QTest::newRow("2.0") << 2.0 << QStringLiteral("2×");
    QTest::newRow("0.75") << 0.75 << QStringLiteral("0.75×");
    QTest::newRow("rounded to two places") << 1.333 << QStringLiteral("1.33×");
    // Trailing zeros may be dropped only after a decimal point, or 10 would turn into 1.
    QTest::newRow("tens keep their zero") << 10.0 << QStringLiteral("10×");
}

void tst_PlaybackRate::rateText()
{
    QFETCH(double, rate);
    QFETCH(QString, text);
    QCOMPARE(LoFiPlayerKit::rateText(rate), text);
}

QTEST_APPLESS_MAIN(tst_PlaybackRate)
#include "tst_PlaybackRate.moc"
