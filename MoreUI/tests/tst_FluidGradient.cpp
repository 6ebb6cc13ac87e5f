#include "MoreUI/Backgrounds/FluidGradient.h"
#include "MoreUI/Painting/AnimationSwitch.h"
#include "SeededFrames.h"

#include <QTest>

#include <limits>

using namespace MoreUI;

class tst_FluidGradient : public QObject
{
    Q_OBJECT
private slots:
    void blobsMoveOnTheirOwnTimersAndSprings();
    void aSpeedOfZeroMovesNothing();
    void aSpeedThatIsNoNumberStandsStill_data();
    void aSpeedThatIsNoNumberStandsStill();
    void aFrameMovesEachBlobOnce();
    void newColoursRecolourTheBlobsInPlace();
    void oneSeedAndTimeGiveOneImage();
    void highlightsBlendInOverlayMode();
    void blurFollowsTheShorterSide();
    void framesStopWhenNothingMoves();
};

namespace {

using Placements = std::vector<BlobLayer::Placement>;

Placements placements(const FluidGradientView &view, double now)
{
    Placements all;
    for (const auto *layer : { &view.baseLayer(), &view.highlightLayer() })
        for (const BlobLayer &blob : *layer)
            all.push_back(blob.presentation(now));
    return all;
}

const std::vector<QColor> three { Qt::red, Qt::green, Qt::blue };

} // namespace

void tst_FluidGradient::blobsMoveOnTheirOwnTimersAndSprings()
{
    // Given speed 1, a gradient runs at 0.1: each blob's timer fires every 9
    // to 11 s, and each move is a spring of mass 100 lasting 10 s.
    const FluidGradientConfig config(three, { Qt::white }, 1, 0.5);
    QCOMPARE(config.speed, 0.1);
    FluidGradientView view(config.blobs, config.highlights, config.speed, 42);
    const Placements start = placements(view, 0);
    for (const BlobLayer::Placement &p : start) {
        QCOMPARE(p.opacity, 1.0);
        const QPointF size = p.endPoint - p.startPoint;
        QVERIFY(size.x() >= 0.15 && size.x() <= 0.25);
        QVERIFY(size.y() >= 0.25 * size.x() && size.y() <= 1.75 * size.x());
    }
    view.advance(8.99);
    QCOMPARE(placements(view, 8.99), start);
    view.advance(11.01);
    const Placements moving = placements(view, 11.01);
    for (size_t i = 0; i < start.size(); ++i)
        QVERIFY2(moving[i] != start[i], qPrintable(QString::number(i)));
    // A move is a spring of stiffness 100, damping 50 and mass 100: it
    // overshoots by 44 % after 3.24 s and, cut off after 10 s, holds 8.5 %
    // beyond its target until the next tick.
    FluidGradientView one({ Qt::red }, {}, 0.1, 7);
    one.advance(11.01);
    const BlobLayer &blob = one.baseLayer()[0];
    const double x0 = blob.presentation(0).startPoint.x();
    double begin = 9;
    while (begin < 11.01 && blob.presentation(begin).startPoint.x() == x0)
        begin += 0.0005;
    QVERIFY(begin < 11.01);
    auto moved = [&](double t) { return blob.presentation(begin + t).startPoint.x() - x0; };
    QCOMPARE_LT(std::abs(moved(3.2446) / moved(10) - 1.33147), 0.002);
    QCOMPARE_LT(std::abs(moved(5) / moved(10) - 0.95554), 0.002);
    QCOMPARE(blob.presentation(begin + 10.5), blob.presentation(begin + 10));
    QVERIFY(blob.isMoving(begin + 9.9));
    QVERIFY(!blob.isMoving(begin + 10.01));
}

void tst_FluidGradient::aSpeedOfZeroMovesNothing()
{
    FluidGradientView view(three, { Qt::white }, 0, 1);
    const Placements start = placements(view, 0);
    view.advance(1000);
    QCOMPARE(placements(view, 1000), start);
    QVERIFY(!view.isMoving(0));
    // Stopping a running gradient cancels every timer; blobs stay where they are.
    FluidGradientView running(three, {}, 0.1, 1);
    running.update(0, 0);
    running.advance(100);
    QCOMPARE(placements(running, 100), placements(running, 0));
}

void tst_FluidGradient::aSpeedThatIsNoNumberStandsStill_data()
{
    QTest::addColumn<double>("speed");
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
    QTest::newRow("negative") << -1.0;
}

void tst_FluidGradient::aSpeedThatIsNoNumberStandsStill()
{
    QFETCH(double, speed);
    FluidGradientView view(three, { Qt::white }, speed, 1);
    const Placements start = placements(view, 0);
    view.advance(1000);
    QCOMPARE(placements(view, 1000), start);
    QVERIFY(!view.isMoving(0));
}

// At a billion times the speed a frame still moves each blob once, not once
// per missed interval.
void tst_FluidGradient::aFrameMovesEachBlobOnce()
{
    FluidGradientView view(three, { Qt::white }, 1e9, 3);
    const Placements start = placements(view, 0);
    view.advance(5);
    const Placements moved = placements(view, 5);
    QVERIFY(moved != start);
    view.advance(5); // nothing more is due in the same instant
    QCOMPARE(placements(view, 5), moved);
}

void tst_FluidGradient::newColoursRecolourTheBlobsInPlace()
{
    FluidGradientView view(three, {}, 0.1, 3);
    const Placements before = placements(view, 0);
    view.create({ Qt::yellow, Qt::cyan, Qt::magenta, Qt::black }, view.baseLayer());
    QCOMPARE(view.baseLayer().size(), size_t(4));
    QCOMPARE(view.baseLayer()[0].color(), QColor(Qt::yellow));
    QCOMPARE(view.baseLayer()[3].color(), QColor(Qt::black));
    Placements after = placements(view, 0);
    QCOMPARE(Placements(after.begin(), after.begin() + 3), before); // the first three kept their places
    view.create({ Qt::gray }, view.baseLayer());
    QCOMPARE(view.baseLayer().size(), size_t(1));
    QCOMPARE(placements(view, 0).front(), before.front());
    QVERIFY(view.highlightLayer().empty()); // no highlights: the base blobs still move
    view.update(0.1, 0);
    view.advance(12);
    QVERIFY(placements(view, 12).front() != before.front());
}

void tst_FluidGradient::oneSeedAndTimeGiveOneImage()
{
    compareSeededFrames(
        [](const AnimationClock &clock, quint32 seed) {
            const FluidGradientConfig config(three, { Qt::white, Qt::black }, 5, 0.6);
            return std::make_unique<FluidGradient>(config, nullptr, clock, seed);
        },
        3.3);
}

void tst_FluidGradient::highlightsBlendInOverlayMode()
{
    // One dark grey blob and one white highlight: where the highlight lies
    // over the solid middle of the blob, overlay gives twice the grey, where
    // plain painting would give white. The seed is picked so that they overlap.
    const QColor grey(64, 64, 64);
    const FluidGradientConfig config({ grey }, { Qt::white }, 0, 0); // blur radius 1
    for (quint32 seed = 1;; ++seed) {
        FluidGradient view(config, nullptr, AnimationClock::system(), seed);
        view.resize(400, 300);
        const BlobLayer::Placement base = view.gradient().baseLayer()[0].presentation(0);
        const BlobLayer::Placement light = view.gradient().highlightLayer()[0].presentation(0);
        const QPointF at(light.startPoint.x() * 400, light.startPoint.y() * 300);
        const QPointF c(base.startPoint.x() * 400, base.startPoint.y() * 300);
        const QPointF r = base.endPoint - base.startPoint;
        const double dx = (at.x() - c.x()) / (r.x() * 400);
        const double dy = (at.y() - c.y()) / (r.y() * 300);
        if (dx * dx + dy * dy > 0.5 || at.x() < 2 || at.y() < 2 || at.x() > 397 || at.y() > 297)
            continue;
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QColor shown = view.grab().toImage().pixelColor(at.toPoint());
        QCOMPARE_LE(std::abs(shown.red() - 128), 2);
        QCOMPARE_LE(std::abs(shown.alpha() - 255), 1);
        break;
    }
}

void tst_FluidGradient::blurFollowsTheShorterSide()
{
    FluidGradient view(FluidGradientConfig(three, {}, 1, 0.5));
    view.resize(400, 100);
    QCOMPARE(view.blurRadius(), 10.0);
    view.setConfig(FluidGradientConfig(three, {}, 1, 0));
    QCOMPARE(view.blurRadius(), 1.0);
}

void tst_FluidGradient::framesStopWhenNothingMoves()
{
    ManualAnimationClock clock;
    FluidGradient view(FluidGradientConfig(three, {}, 10, 0.5), nullptr, clock, 4);
    view.resize(200, 100);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(view.pacer().isRunning());
    view.hide();
    QVERIFY(!view.pacer().isRunning());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    setAnimationsDisabled(&view);
    QVERIFY(!view.pacer().isRunning());
    setAnimationsDisabled(&view, false);
    // Speed 0 while a move runs: the move ends, then nothing is scheduled.
    clock.advance(1.05);
    view.grab();
    view.setConfig(FluidGradientConfig(three, {}, 0, 0.5));
    QVERIFY(view.pacer().isRunning());
    clock.advance(1.2);
    view.grab();
    QVERIFY(!view.pacer().isRunning());
}

QTEST_MAIN(tst_FluidGradient)
#include "tst_FluidGradient.moc"
