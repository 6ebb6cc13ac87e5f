/*
 * Checks how a ratio becomes a drawn line: first the bare width calculation, then the glide to a
 * new ratio on a hand-driven clock, then the pixels of a grabbed widget. Ratios outside 0 to 1 are
 * held at the ends in each place they appear.
 */
#include "MoreUI/Controls/ProgressLine.h"

#include <QTest>

#include <limits>

using namespace MoreUI;

class tst_ProgressLine : public QObject
{
    Q_OBJECT
private slots:
    void fillWidth_data();
    void fillWidth();
    void fillGlidesLinearlyToANewRatio();
    void drawsTrackAndFill_data();
    void drawsTrackAndFill();
};

void tst_ProgressLine::fillWidth_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("width");
    QTest::newRow("half") << 0.5 << 100.0;
    QTest::newRow("full") << 1.0 << 200.0;
    QTest::newRow("past full stops at the track") << 1.5 << 200.0;
    QTest::newRow("empty") << 0.0 << 0.0;
    QTest::newRow("negative draws nothing") << -0.5 << 0.0;
    // NaN compares false with every number, so whether a clamp catches it depends on how the
    // comparison is written. The answer must be a plain 0, not NaN.
    QTest::newRow("not a number draws nothing") << std::numeric_limits<double>::quiet_NaN() << 0.0;
}

void tst_ProgressLine::fillWidth()
{
    QFETCH(double, ratio);
    QFETCH(double, width);
    QCOMPARE(ProgressLine::fillWidth(ratio, 200), width);
}

void tst_ProgressLine::fillGlidesLinearlyToANewRatio()
{
    Vodoziriru::Published<double> ratio(nullptr, 0.2);
    ProgressLine line(ratio, Qt::blue);
    ManualAnimationClock clock;
    line.setAnimationClock(clock);
    QCOMPARE(line.shownRatio(), 0.2);
    // The binding takes the new value at once, but the shown ratio moves only with the clock.
    ratio = 0.6;
    QCOMPARE(line.shownRatio(), 0.2);
    // Half of the 0.35 second glide: 0.2 + (0.6 - 0.2) / 2 = 0.4, which holds only for a linear
    // curve.
    clock.advance(0.35 / 2);
    QVERIFY(qAbs(line.shownRatio() - 0.4) < 1e-9);
    // Runs far past the end; the ratio must land exactly on 0.6 and not overshoot.
    clock.advance(1);
    QCOMPARE(line.shownRatio(), 0.6);
}

void tst_ProgressLine::drawsTrackAndFill_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<bool>("leftFilled");
    QTest::addColumn<bool>("rightFilled");
    QTest::newRow("half") << 0.5 << true << false;
    QTest::newRow("over full") << 3.0 << true << true;
    QTest::newRow("zero: the track alone") << 0.0 << false << false;
    QTest::newRow("negative: the track alone") << -1.0 << false << false;
}

void tst_ProgressLine::drawsTrackAndFill()
{
    QFETCH(double, ratio);
    QFETCH(bool, leftFilled);
    QFETCH(bool, rightFilled);
    Vodoziriru::Published<double> bound(nullptr, ratio);
    ProgressLine line(bound, Qt::blue);
    QPalette palette = line.palette();
    // White gives the track a known shade: 70 % of 255 is 178.5, and the track's grey adds about
    // 42 to make the 221 checked below.
    palette.setColor(QPalette::Window, Qt::white);
    line.setPalette(palette);
    line.resize(200, 8);
    const QImage image = line.grab().toImage();
    // Row 4 is the middle of the 8-pixel line, and columns 20 and 180 lie clear of the rounded
    // ends. A half-full line reaches 100, between the two.
    const auto isFill = [&](int x) { return image.pixelColor(x, 4) == QColor(Qt::blue); };
    QCOMPARE(isFill(20), leftFilled);
    QCOMPARE(isFill(180), rightFilled);
    // The track is the grey at 30 % over the window wherever the fill is not.
    if (!rightFilled)
        QVERIFY(qAbs(qGray(image.pixel(180, 4)) - 221) <= 3);
    // Fully rounded ends: the corner pixel stays the window's.
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));
}

QTEST_MAIN(tst_ProgressLine)
#include "tst_ProgressLine.moc"
