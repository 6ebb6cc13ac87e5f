#include "LoFiPlayerKit/Surface/RateFlashView.h"
#include "LoFiPlayerKit/Surface/VideoLoadingPlaceholder.h"
#include "LoFiPlayerKit/Surface/VideoSurfaceView.h"
#include "LoFiPlayerKit/tests/SurfaceRig.h"
#include "LoFiPlayerKit/tests/WebEngineTestBench.h"

#include <QDir>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QThreadPool>

using namespace LoFiPlayerKit;
using LoFiTest::brightness;
using LoFiTest::FakePosters;
using LoFiTest::pageColor;
using LoFiTest::videoA;

namespace {

constexpr int engineTimeout = 20000;
// The stub player's frame colour.
const QColor stubPlayer(0x2a, 0x6f, 0x97);
const QColor posterColor(220, 120, 40);
const QColor ambientColor(255, 60, 200);

bool near(const QColor &a, const QColor &b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

// The video surface over the player's real web view in a real window under
// X, the player page showing against a loopback stand-in for the video
// service; pictures saved next to the test binary.
class tst_VideoSurfacePageLook : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void surfaceOverThePlayerPage_data();
    void surfaceOverThePlayerPage();

private:
    QDir m_shots;
};

void tst_VideoSurfacePageLook::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    m_shots.setPath(qEnvironmentVariable("TAVELUNE_TEST_BINARY_DIR", QDir::tempPath()) + "/shots");
    QVERIFY(m_shots.mkpath("."));
}

void tst_VideoSurfacePageLook::cleanup()
{
    QThreadPool::globalInstance()->waitForDone();
}

void tst_VideoSurfacePageLook::surfaceOverThePlayerPage_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void tst_VideoSurfacePageLook::surfaceOverThePlayerPage()
{
    QFETCH(bool, dark);
    const QString scheme = dark ? "dark" : "light";
    LoFiTest::PlayerServiceStub service;
    LoFiEndpoints::setCurrent(service.endpoints());
    auto clock = std::make_shared<LoFiTest::FakeLoFiClock>();
    MoreUI::ManualAnimationClock animation;
    auto posters = std::make_shared<FakePosters>();
    posters->cached.insert(videoA, FakePosters::filled(posterColor));
    YouTubePlayerController player(WebHostLoader::factory(QStringLiteral(LOFI_WEB_HOST_LIBRARY)), clock);

    QWidget window;
    auto *surface = LoFiTest::pageSurface(
        window, dark, player, LoFiTest::fakeSurfaceEnvironment(posters, clock, animation));
    window.resize(480, 320);
    surface->setVideoId(videoA);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(surface->placeholder()->poster().has_value());
    const QRect frame = surface->frameRect().translated(surface->pos());
    // Waits until the window on the X server shows what `condition` asks for;
    // the last picture taken is kept in `shot` and saved under `name`.
    QImage shot;
    const auto shows = [&](const QString &name, const std::function<bool(const QImage &)> &condition) {
        const bool shown = QTest::qWaitFor(
            [&] {
                shot = window.screen()->grabWindow(window.winId()).toImage();
                return condition(shot);
            },
            engineTimeout);
        shot.save(m_shots.filePath(name + "-" + scheme + ".png"));
        return shown;
    };

    // The page is up but its player script is held back: no picture yet, so
    // the poster covers the web view under its scrim, with the band sweeping.
    service.http().setHolding(true, QStringLiteral("/iframe_api"));
    player.load(videoA, false);
    player.ensureWebView();
    QVERIFY(player.webView());
    QTRY_COMPARE_WITH_TIMEOUT(service.http().heldCount(), 1, engineTimeout);
    QVERIFY(surface->placeholder()->running());
    animation.advance(0.8); // the band in mid-sweep, over the middle
    const QPoint side(frame.left() + 12, frame.top() + 40);
    const QColor scrimmed = QColor::fromRgbF(
        posterColor.redF() * 0.55f, posterColor.greenF() * 0.55f, posterColor.blueF() * 0.55f);
    QVERIFY(shows("video-surface-page-loading", [&](const QImage &image) {
        return near(image.pixelColor(side), scrimmed, 6)
            && brightness(image.pixelColor(frame.center())) > brightness(image.pixelColor(side)) + 20;
    }));

    // The player script arrives, the page reports ready with its video cued:
    // the placeholder fades and the stub player shows inside the rounded frame.
    surface->setAmbient(ambientColor);
    animation.advance(1);
    service.http().releaseHeld();
    QTRY_VERIFY_WITH_TIMEOUT(player.hasPicture(), engineTimeout);
    animation.advance(1);
    QVERIFY(shows("video-surface-page-picture",
        [&](const QImage &image) { return image.pixelColor(frame.center()) == stubPlayer; }));
    // The corners are cut, and neither the player nor the glow reaches past the frame.
    const QPoint corner(frame.left() + 1, frame.top() + 1);
    QVERIFY2(near(shot.pixelColor(corner), pageColor(dark), 12), qPrintable(shot.pixelColor(corner).name()));
    const QPoint outside(frame.left() - 3, frame.center().y());
    QCOMPARE(shot.pixelColor(outside), pageColor(dark));
    // The faint edge lies over the player.
    const QPoint edge(frame.left(), frame.center().y());
    QVERIFY2(brightness(shot.pixelColor(edge)) > brightness(stubPlayer) + 20,
        qPrintable(shot.pixelColor(edge).name()));

    // A rate step goes to the page, whose report flashes the new rate over the video.
    QCOMPARE(player.stepRate(true), 1.25);
    QTRY_VERIFY_WITH_TIMEOUT(player.rateFlash().has_value(), engineTimeout);
    animation.advance(0.1);
    const QRect capsule = surface->rateFlash()->capsule().toRect().translated(frame.topLeft());
    const QPoint inCapsule(capsule.left() + 4, capsule.center().y());
    QVERIFY(shows("video-surface-page-rate-flash", [&](const QImage &image) {
        return brightness(image.pixelColor(inCapsule)) < brightness(stubPlayer) / 2;
    }));

    // With the surface no longer wanted and nothing playing, the player's view
    // is hidden and the glow shows at the back of the frame.
    player.setSurfaceVisible(false);
    QVERIFY(player.webView()->isHidden());
    const QPoint lit(frame.center().x(), frame.top() + 40);
    QVERIFY(shows("video-surface-page-glow", [&](const QImage &image) {
        const QColor glow = image.pixelColor(lit);
        return brightness(glow) > brightness(pageColor(dark)) + 30 && glow.red() >= glow.green();
    }));
}

QTEST_MAIN(tst_VideoSurfacePageLook)
#include "tst_VideoSurfacePageLook.moc"
