/*
 * Checks how the video surface lays out its layers and how they react to the player controller and
 * to visibility. Each test builds a SurfaceRig and a surface on top of it, changes the controller
 * or the surface, and then moves time by hand. Two clocks are involved: the rig's animation clock
 * drives fades, sweeps and colour blends, while the player's clock times how long a rate flash
 * stays up. Poster loading finishes outside the calling code, so those checks wait with QTRY
 * macros, whereas a download is completed by the test itself through deliver().
 */
#include "LoFiPlayerKit/Surface/AmbientGlow.h"
#include "LoFiPlayerKit/Surface/RateFlashView.h"
#include "LoFiPlayerKit/Surface/ShimmerBand.h"
#include "LoFiPlayerKit/Surface/VideoLoadingPlaceholder.h"
#include "LoFiPlayerKit/Surface/VideoSurfaceView.h"
#include "SurfaceRig.h"

#include <QTest>
#include <QThreadPool>

using namespace LoFiPlayerKit;
using namespace std::chrono_literals;
using LoFiTest::FakePosters;
using LoFiTest::SurfaceRig;
using LoFiTest::videoA;
using LoFiTest::videoB;

namespace {

// The page's surface: 16 pt corners, 12 pt above and 17 pt at the sides.
std::unique_ptr<VideoSurfaceView> makeSurface(SurfaceRig &rig)
{
    // The rig must outlive the surface, so the tests create it first; locals are destroyed in
    // reverse order.
    auto surface = std::make_unique<VideoSurfaceView>(
        rig.player.controller, 16, VideoSurfaceView::Padding { 12, 17, 0 }, rig.environment());
    surface->resize(400, 300);
    // The surface must be shown, since the shimmer stops while it is hidden.
    surface->show();
    return surface;
}

} // namespace

class tst_VideoSurfaceView : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void frameFitsInsideThePaddingAndHoldsThePlayer();
    void placeholderAndShimmerFollowTheState_data();
    void placeholderAndShimmerFollowTheState();
    void placeholderFadesOutAndComesBackAtOnce();
    void shimmerStartsANewSweepWhenTheWindowReturns();
    void shimmerBand_data();
    void shimmerBand();
    void posterFromCacheOrDownload();
    void laterRequestWinsOverADownloadInFlight();
    void rateFlashShowsAfterEachChange();
    void ambientColourBlends();
};

void tst_VideoSurfaceView::cleanup()
{
    // Lets work left in the global thread pool finish and then handles the events it posted, so
    // that no late result lands in the next test. posterFromCacheOrDownload also calls this to
    // settle a load.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

void tst_VideoSurfaceView::frameFitsInsideThePaddingAndHoldsThePlayer()
{
    SurfaceRig rig;
    // At 366 wide the height is 366 * 9 / 16 = 205.875, rounded to 206. The top is 12 + (288 -
    // 205.875) / 2, which rounds to 53.
    auto surface = makeSurface(rig);
    // 366 pt wide inside the sides; 16:9 of that, centred in the 288 pt below the top padding.
    QCOMPARE(surface->frameRect(), QRect(17, 53, 366, 206));
    // Now the height is the limit: 200 - 12 = 188, which gives a width of about 334 out of the 766
    // available. The side paddings are equal, so the frame stays centred on 400.
    surface->resize(800, 200);
    const QRect wide = surface->frameRect();
    QCOMPARE(wide.height(), 188);
    QVERIFY(qAbs(wide.width() / double(wide.height()) - 16.0 / 9) < 0.01);
    QVERIFY(qAbs(wide.left() + wide.width() / 2.0 - 400) <= 1);

    QWidget *playerView = rig.player.controller.hostView();
    QCOMPARE(playerView->parentWidget(), surface->placeholder()->parentWidget());
    QCOMPARE(playerView->geometry(), surface->placeholder()->geometry());
    // Qt keeps sibling widgets in stacking order, lowest first, so this list is the order of the
    // layers from back to front.
    const QList<QWidget *> layers
        = playerView->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    QCOMPARE(layers,
        (QList<QWidget *> { surface->glow(), playerView, surface->placeholder(), surface->rateFlash() }));
    // Clicks over the video reach the player's view.
    const QPoint middle = surface->frameRect().center();
    // childAt() passes over widgets that are transparent for mouse events, so the layers above
    // must be set that way. It returns the deepest child, which may lie inside the player's view.
    QWidget *hit = surface->childAt(middle);
    QVERIFY(hit == playerView || playerView->isAncestorOf(hit));

    // A widget deletes its children, so the surface has to give up the player's view before it is
    // destroyed.
    surface.reset();
    QVERIFY(playerView->parentWidget() == nullptr); // the player keeps its view for the next surface
    QCOMPARE(rig.player.controller.hostView(), playerView);
}

void tst_VideoSurfaceView::placeholderAndShimmerFollowTheState_data()
{
    QTest::addColumn<bool>("hasPicture");
    QTest::addColumn<bool>("webView");
    QTest::addColumn<bool>("obscured");
    QTest::addColumn<bool>("pageVisible");
    QTest::addColumn<bool>("hostVisible");
    QTest::addColumn<bool>("shimmer");

    // Each of the first five rows differs from "loading in view" in one condition, which shows
    // that every one of them alone keeps the shimmer off.
    QTest::newRow("picture") << true << true << false << true << true << false;
    QTest::newRow("no web view") << false << false << false << true << true << false;
    QTest::newRow("obscured") << false << true << true << true << true << false;
    QTest::newRow("page hidden") << false << true << false << false << true << false;
    QTest::newRow("window hidden") << false << true << false << true << false << false;
    QTest::newRow("loading in view") << false << true << false << true << true << true;
}

void tst_VideoSurfaceView::placeholderAndShimmerFollowTheState()
{
    QFETCH(bool, hasPicture);
    QFETCH(bool, webView);
    QFETCH(bool, obscured);
    QFETCH(bool, pageVisible);
    QFETCH(bool, hostVisible);
    QFETCH(bool, shimmer);

    SurfaceRig rig;
    auto surface = makeSurface(rig);
    QList<bool> told;
    surface->setOnShimmer([&](bool running) { told << running; });
    surface->setObscured(obscured);
    surface->setPageVisible(pageVisible);
    surface->setHostVisible(hostVisible);
    // The web view comes last because creating it can start the shimmer. In the other order the
    // "picture" row would briefly run it, and `told` would not stay empty.
    rig.player.controller.hasPicture = hasPicture;
    if (webView)
        rig.player.controller.ensureWebView();
    // Longer than the 0.35 s fade, so the opacity has reached its end value.
    rig.animationClock.advance(1);

    VideoLoadingPlaceholder *placeholder = surface->placeholder();
    QCOMPARE(placeholder->opacity(), hasPicture ? 0.0 : 1.0);
    QVERIFY(placeholder->isVisible()); // kept in place, so its poster keeps loading
    QCOMPARE(placeholder->running(), shimmer);
    // The callback reports changes: one true when the shimmer starts, and nothing at all when it
    // does not.
    QCOMPARE(told, shimmer ? QList<bool> { true } : QList<bool>());
    // Permission to download follows the page's visibility alone; an obscured surface or a hidden
    // window does not withdraw it.
    QCOMPARE(placeholder->request().mayFetch, pageVisible);
}

void tst_VideoSurfaceView::placeholderFadesOutAndComesBackAtOnce()
{
    SurfaceRig rig;
    auto surface = makeSurface(rig);
    VideoLoadingPlaceholder *placeholder = surface->placeholder();
    rig.player.controller.hasPicture = true;
    // The fade moves with the animation clock, so nothing has changed until that is advanced.
    QCOMPARE(placeholder->opacity(), 1.0);
    rig.animationClock.advance(0.175);
    QVERIFY(placeholder->opacity() > 0 && placeholder->opacity() < 0.5); // an ease-out is past half way
    rig.animationClock.advance(0.175);
    QCOMPARE(placeholder->opacity(), 0.0);
    // The clock is not advanced before the next check: the placeholder must cover the view again
    // without a fade.
    rig.player.controller.hasPicture = false;
    QCOMPARE(placeholder->opacity(), 1.0);
}

void tst_VideoSurfaceView::shimmerStartsANewSweepWhenTheWindowReturns()
{
    SurfaceRig rig;
    auto surface = makeSurface(rig);
    QList<bool> told;
    surface->setOnShimmer([&](bool running) { told << running; });
    rig.player.controller.ensureWebView();
    VideoLoadingPlaceholder *placeholder = surface->placeholder();
    QVERIFY(placeholder->running());
    rig.animationClock.advance(0.4);
    // A sweep runs from -1 to 1 in 1.6 s, so after 0.4 s the phase is -1 + 2 * 0.4 / 1.6 = -0.5.
    QCOMPARE(placeholder->shimmerPhase(), -0.5);

    surface->setHostVisible(false);
    QVERIFY(!placeholder->running());
    rig.animationClock.advance(0.5);
    surface->setHostVisible(true);
    QVERIFY(placeholder->running());
    // The 0.5 s spent hidden do not count; the phase is measured from the moment the shimmer
    // starts again.
    QCOMPARE(placeholder->shimmerPhase(), -1.0);

    surface->hide(); // off screen: the band goes, and comes back from the left
    QVERIFY(!placeholder->running());
    rig.animationClock.advance(0.3);
    surface->show();
    QVERIFY(placeholder->running());
    QCOMPARE(placeholder->shimmerPhase(), -1.0);
    // The three entries come from creating the web view, hiding the window and showing it again.
    // Hiding the surface itself stops the band without calling the callback.
    QCOMPARE(told, (QList<bool> { true, false, true }));
}

void tst_VideoSurfaceView::shimmerBand_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("phase");
    QTest::addColumn<QRectF>("frame");
    // In a surface from x 0 to `width`, 90 high.
    QTest::newRow("centred") << 100.0 << 0.0 << QRectF(20, 0, 60, 90);
    // The band is 60% of the width and moves by one full width per unit of phase. Centred in 100
    // it starts at 20, so phase -1 puts it at -80 and phase 1 at 120, both fully outside.
    QTest::newRow("sweep start") << 100.0 << -1.0 << QRectF(-80, 0, 60, 90);
    QTest::newRow("sweep end") << 100.0 << 1.0 << QRectF(120, 0, 60, 90);
    QTest::newRow("10 pt wide") << 10.0 << 0.0 << QRectF(2, 0, 6, 90);
    // 60% of 1 would be 0.6; the band is kept at least 1 wide.
    QTest::newRow("1 pt wide") << 1.0 << 0.0 << QRectF(0, 0, 1, 90);
}

void tst_VideoSurfaceView::shimmerBand()
{
    QFETCH(double, width);
    QFETCH(double, phase);
    QFETCH(QRectF, frame);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE((ShimmerBand { width, phase }.frame(QRectF(0, 0, width, 90))), frame);
    // Linear, repeating without reversing.
    QCOMPARE(ShimmerBand::phaseAt(0), -1.0);
    QCOMPARE(ShimmerBand::phaseAt(0.8), 0.0);
    QCOMPARE(ShimmerBand::phaseAt(1.2), 0.5);
    // A full 1.6 s wraps to the start instead of giving 1.
    QCOMPARE(ShimmerBand::phaseAt(1.6), -1.0);
}

void tst_VideoSurfaceView::posterFromCacheOrDownload()
{
    SurfaceRig rig;
    rig.posters->cached.insert(videoB, FakePosters::filled(Qt::red));
    auto surface = makeSurface(rig);
    VideoLoadingPlaceholder *placeholder = surface->placeholder();

    surface->setVideoId(videoB);
    QTRY_VERIFY(placeholder->poster().has_value());
    QCOMPARE(placeholder->poster()->pixelColor(0, 0), QColor(Qt::red));

    surface->setVideoId(videoA); // not cached: downloaded
    QTRY_COMPARE(rig.posters->downloads.size(), size_t(1));
    QCOMPARE(rig.posters->downloads[0].videoId, videoA);
    QVERIFY(placeholder->poster().has_value()); // the old poster stays until the new one is there
    // Delivery takes effect within the call, so the next line can compare without waiting.
    rig.posters->downloads[0].deliver(FakePosters::filled(Qt::blue));
    QCOMPARE(placeholder->poster()->pixelColor(0, 0), QColor(Qt::blue));

    surface->setVideoId(QString()); // clears at once
    QVERIFY(!placeholder->poster().has_value());

    // Without network permission, or for an id that is not one, nothing is
    // downloaded and the gradient alone shows.
    surface->setVideoId(videoB);
    QTRY_VERIFY(placeholder->poster().has_value());
    // Hiding the page withdraws permission to download. videoC is not cached, so the old poster is
    // cleared instead of being kept until a new one arrives.
    surface->setPageVisible(false);
    surface->setVideoId(LoFiTest::videoC);
    QTRY_VERIFY(!placeholder->poster().has_value());
    // Showing the page again repeats the request for the current video, this time with a download.
    surface->setPageVisible(true);
    QTRY_COMPARE(rig.posters->downloads.size(), size_t(2));
    surface->setVideoId(QStringLiteral("../../etc/x"));
    // Waits for the load to settle; otherwise the checks below could pass simply because nothing
    // had happened yet.
    cleanup();
    QVERIFY(!placeholder->poster().has_value());
    QCOMPARE(rig.posters->downloads.size(), size_t(2)); // videoC once the page showed again, nothing since
    QCOMPARE(rig.posters->downloads[1].videoId, LoFiTest::videoC);
}

void tst_VideoSurfaceView::laterRequestWinsOverADownloadInFlight()
{
    SurfaceRig rig;
    rig.posters->cached.insert(videoB, FakePosters::filled(Qt::red));
    auto surface = makeSurface(rig);
    VideoLoadingPlaceholder *placeholder = surface->placeholder();
    surface->setVideoId(videoA);
    QTRY_COMPARE(rig.posters->downloads.size(), size_t(1));
    surface->setVideoId(videoB);
    QTRY_VERIFY(placeholder->poster().has_value());
    // The answer for videoA arrives after videoB took its place, and must not replace the red
    // poster.
    rig.posters->downloads[0].deliver(FakePosters::filled(Qt::blue)); // too late
    QCOMPARE(placeholder->poster()->pixelColor(0, 0), QColor(Qt::red));

    // Leaving the screen cancels too.
    surface->setVideoId(LoFiTest::videoC);
    QTRY_COMPARE(rig.posters->downloads.size(), size_t(2));
    // Hiding cancels the download but keeps the poster on display, so red is still there after the
    // late delivery.
    surface->hide();
    rig.posters->downloads[1].deliver(FakePosters::filled(Qt::green));
    QCOMPARE(placeholder->poster()->pixelColor(0, 0), QColor(Qt::red));
    // A delivery after the surface is gone reaches nothing.
    surface->show();
    // Showing the surface asks for videoC again, which makes a third download.
    QTRY_COMPARE(rig.posters->downloads.size(), size_t(3));
    surface.reset();
    rig.posters->downloads[2].deliver(FakePosters::filled(Qt::green));
}

void tst_VideoSurfaceView::rateFlashShowsAfterEachChange()
{
    SurfaceRig rig;
    using RateFlash = YouTubePlayerController::RateFlash;
    rig.player.controller.rateFlash = RateFlash { 1.25, true, 1 };
    auto surface = makeSurface(rig);
    RateFlashView *flash = surface->rateFlash();
    QCOMPARE(flash->flash()->rate, 1.25);
    QVERIFY(!flash->shown()); // there before the view appeared: no flash
    QCOMPARE(flash->generation(), 0);

    // The last field is the flash's id. A new id starts a flash and raises the generation by one.
    rig.player.controller.rateFlash = RateFlash { 1.5, true, 2 };
    QVERIFY(flash->shown());
    QCOMPARE(flash->generation(), 1);
    rig.animationClock.advance(0.1);
    QCOMPARE(flash->opacity(), 1.0);
    QVERIFY(surface->frameRect().contains(flash->mapTo(surface.get(), flash->capsule().center().toPoint())));

    // A flash stays up for 700 ms. The second starts at 500 ms, so it outlasts the first one's end
    // at 700 ms and hides at 1200 ms, which the 499 ms and 1 ms steps below pin down exactly.
    rig.player.clock->advance(500ms);
    rig.player.controller.rateFlash = RateFlash { 1.25, false, 3 };
    QCOMPARE(flash->generation(), 2);
    rig.player.clock->advance(200ms); // the first flash's hide is due, but a newer one runs
    QVERIFY(flash->shown());
    // A new rate under the same id only changes the text.
    rig.player.controller.rateFlash = RateFlash { 1.75, false, 3 };
    QCOMPARE(flash->generation(), 2);
    QCOMPARE(flash->flash()->rate, 1.75);
    rig.player.clock->advance(499ms);
    QVERIFY(flash->shown());
    rig.player.clock->advance(1ms);
    QVERIFY(!flash->shown());
    // shown() turns false at once, but the capsule still fades out on the animation clock.
    rig.animationClock.advance(0.3);
    QCOMPARE(flash->opacity(), 0.0);

    // Clearing the flash does not count as a new one: the generation stays at 2 and the capsule
    // becomes empty.
    rig.player.controller.rateFlash = std::nullopt;
    QCOMPARE(flash->generation(), 2);
    QVERIFY(flash->capsule().isEmpty());
}

void tst_VideoSurfaceView::ambientColourBlends()
{
    SurfaceRig rig;
    auto surface = makeSurface(rig);
    surface->setAmbient(QColor(200, 0, 0));
    rig.animationClock.advance(0.35);
    QCOMPARE(surface->ambient(), QColor(200, 0, 0));
    surface->setAmbient(QColor(0, 0, 200));
    // Half of the 0.35 s blend, so red falling from 200 and blue rising to 200 should both be near
    // 100.
    rig.animationClock.advance(0.175);
    const QColor halfway = surface->ambient();
    QVERIFY(
        qAbs(halfway.red() - 100) <= 2 && qAbs(halfway.blue() - 100) <= 2); // ease-in-out: half at half time
    rig.animationClock.advance(0.175);
    QCoreApplication::processEvents();
    QCOMPARE(surface->ambient(), QColor(0, 0, 200));
    // The glow takes up the blended colour with a delay, so this check waits while the one above
    // does not.
    QTRY_COMPARE(surface->glow()->color(), QColor(0, 0, 200));
}

QTEST_MAIN(tst_VideoSurfaceView)
#include "tst_VideoSurfaceView.moc"
