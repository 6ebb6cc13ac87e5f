#include "MoreUI/Backgrounds/AuroraClouds.h"
#include "MoreUI/Painting/AnimationSwitch.h"
#include "SeededFrames.h"

#include <QTest>

#include <cmath>

using namespace MoreUI;

class tst_AuroraClouds : public QObject
{
    Q_OBJECT
private slots:
    void oneSeedAndTimeGiveOneImage();
    void cloudsTurnCounterClockwiseAtTheirOwnPace();
    void motionIsDecidedWhenTheViewAppears();
    void withoutBlurTheCloudsHaveSharpEdges();
    void withoutHeightOnlyTheGroundShows();
};

namespace {

auto always = [] { return true; };

} // namespace

void tst_AuroraClouds::oneSeedAndTimeGiveOneImage()
{
    compareSeededFrames(
        [](const AnimationClock &clock, quint32 seed) {
            return std::make_unique<AuroraClouds>(40, AuroraTheme::standard(), always, nullptr, clock, seed);
        },
        12.5);
}

void tst_AuroraClouds::cloudsTurnCounterClockwiseAtTheirOwnPace()
{
    // Wide enough that every cloud is as tall as its band: the view's height
    // over a ratio of 0.7 to 1.4.
    ManualAnimationClock clock;
    AuroraClouds view(0, AuroraTheme::standard(), always, nullptr, clock, 3);
    view.resize(1000, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const std::array<QRectF, 4> start = view.cloudRects();
    // Each cloud after a quarter of its own turn (60, 50, 80 and 70 s), in time order.
    const std::array<std::pair<double, size_t>, 4> quarters { { { 12.5, 1 }, { 15, 0 }, { 17.5, 3 },
        { 20, 2 } } };
    double now = 0;
    for (const auto &[at, i] : quarters) {
        clock.advance(at - now);
        now = at;
        const QRectF later = view.cloudRects()[i];
        const double band = start[i].height();
        QVERIFY(band >= 300 / 1.4 && band <= 300 / 0.7);
        QCOMPARE(later.size(), start[i].size());
        // The point about which `from` turns a quarter counter-clockwise (y
        // grows downwards) into `to` is the centre of the cloud's band.
        const QPointF from = start[i].center();
        const QPointF to = later.center();
        const QPointF centre(
            (to.y() + from.x() + to.x() - from.y()) / 2, (to.y() + from.x() - to.x() + from.y()) / 2);
        const bool top = i == 1 || i == 3;
        QCOMPARE_LT(QLineF(centre, QPointF(500, top ? band / 2 : 300 - band / 2)).length(), 0.01);
        QCOMPARE_LE(QLineF(centre, from).length(), 150 * std::sqrt(2.0));
    }
}

void tst_AuroraClouds::motionIsDecidedWhenTheViewAppears()
{
    ManualAnimationClock clock;
    bool enabled = false;
    AuroraClouds view(
        20, AuroraTheme::standard(), [&enabled] { return enabled; }, nullptr, clock, 5);
    view.resize(200, 150);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QPointF still = view.cloudRects()[0].center();
    enabled = true; // not asked again while on screen
    clock.advance(5);
    QCOMPARE(view.cloudRects()[0].center(), still);
    QVERIFY(!view.pacer().isRunning());

    view.hide();
    view.show(); // appears again: sets off now
    QVERIFY(view.pacer().isRunning());
    clock.advance(15);
    const QPointF quarter = view.cloudRects()[0].center();
    QVERIFY(quarter != still);

    setAnimationsDisabled(&view);
    clock.advance(7);
    QCOMPARE(view.cloudRects()[0].center(), quarter); // switched off: stands still
    setAnimationsDisabled(&view, false);

    view.hide();
    view.show(); // a third appearance turns the other way, back to where it started
    clock.advance(15);
    QCOMPARE_LT(QLineF(view.cloudRects()[0].center(), still).length(), 0.01);
}

void tst_AuroraClouds::withoutBlurTheCloudsHaveSharpEdges()
{
    // Only the topmost cloud shows: white at 0.8 over black. Two pixels in
    // from its rim and two out, sharp without blur and mixed with it.
    const QColor none(0, 0, 0, 0);
    const AuroraTheme theme { Qt::black, Qt::white, none, none, none };
    auto across = [&](double blur) {
        AuroraClouds view(blur, theme, always, nullptr, AnimationClock::system(), 11);
        view.resize(1000, 300);
        const QImage image = view.grab().toImage();
        const QRectF cloud = view.cloudRects()[3];
        const double y = std::clamp(cloud.center().y(), 5.0, 295.0);
        const double r = cloud.width() / 2;
        const double rim = cloud.center().x() + std::sqrt(r * r - std::pow(y - cloud.center().y(), 2));
        return std::pair(qGray(image.pixel(int(rim - 2), int(y))), qGray(image.pixel(int(rim + 2), int(y))));
    };
    const auto [inside, outside] = across(0);
    QCOMPARE_LE(std::abs(inside - 204), 1);
    QCOMPARE(outside, 0);
    const auto [blurredInside, blurredOutside] = across(20);
    QCOMPARE_LT(blurredInside, 190);
    QCOMPARE_GT(blurredOutside, 15);
}

void tst_AuroraClouds::withoutHeightOnlyTheGroundShows()
{
    AuroraClouds view(10, AuroraTheme::standard(), always);
    view.resize(300, 0);
    for (const QRectF &cloud : view.cloudRects())
        QCOMPARE(cloud.size(), QSizeF(0, 0));
}

QTEST_MAIN(tst_AuroraClouds)
#include "tst_AuroraClouds.moc"
