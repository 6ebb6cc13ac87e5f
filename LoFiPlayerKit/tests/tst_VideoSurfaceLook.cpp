#include "LoFiPlayerKit/Surface/AmbientGlow.h"
#include "LoFiPlayerKit/Surface/RateFlashView.h"
#include "LoFiPlayerKit/Surface/VideoLoadingPlaceholder.h"
#include "LoFiPlayerKit/Surface/VideoSurfaceView.h"
#include "SurfaceRig.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QStyle>
#include <QTest>
#include <QThreadPool>

using namespace LoFiPlayerKit;
using namespace std::chrono_literals;
using LoFiTest::brightness;
using LoFiTest::FakePosters;
using LoFiTest::pageColor;
using LoFiTest::SurfaceRig;
using LoFiTest::videoA;

namespace {

// A poster with a light top half and a dark bottom half.
QImage twoTonePoster()
{
    QImage poster(320, 180, QImage::Format_RGB32);
    poster.fill(QColor(220, 120, 40));
    QPainter(&poster).fillRect(0, 90, 320, 90, QColor(40, 80, 160));
    return poster;
}

} // namespace

// The video surface in a real window under X, saved as pictures next to the test binary.
class tst_VideoSurfaceLook : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void surface_data();
    void surface();

private:
    QDir m_shots;
};

void tst_VideoSurfaceLook::initTestCase()
{
    m_shots.setPath(qEnvironmentVariable("TAVELUNE_TEST_BINARY_DIR", QDir::tempPath()) + "/shots");
    QVERIFY(m_shots.mkpath("."));
}

void tst_VideoSurfaceLook::cleanup()
{
    QThreadPool::globalInstance()->waitForDone();
}

void tst_VideoSurfaceLook::surface_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void tst_VideoSurfaceLook::surface()
{
    QFETCH(bool, dark);
    const QString scheme = dark ? "dark" : "light";
    SurfaceRig rig;
    QWidget window;
    auto *surface = LoFiTest::pageSurface(window, dark, rig.player.controller, rig.environment());
    window.resize(420, 260);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect frame = surface->frameRect().translated(surface->pos());
    const auto grab = [&] {
        QCoreApplication::processEvents();
        return window.grab().toImage();
    };

    // Loading, no poster yet: the dark gradient, lighter at the top.
    const QImage empty = grab();
    QVERIFY(empty.save(m_shots.filePath("video-surface-loading-" + scheme + ".png")));
    const QColor top = empty.pixelColor(frame.left() + 20, frame.top() + 12);
    const QColor bottom = empty.pixelColor(frame.left() + 20, frame.bottom() - 12);
    QVERIFY2(
        qAbs(top.red() - 35) <= 3 && qAbs(bottom.red() - 24) <= 3, qPrintable(top.name() + bottom.name()));
    // Outside the frame the page shows.
    QCOMPARE(empty.pixelColor(frame.left() - 8, frame.top() + 40), pageColor(dark));

    // The poster under its scrim, with the band in mid-sweep.
    rig.posters->cached.insert(videoA, twoTonePoster());
    surface->setVideoId(videoA);
    rig.player.controller.ensureWebView();
    QTRY_VERIFY(surface->placeholder()->poster().has_value());
    rig.animationClock.advance(0.8);
    const QImage poster = grab();
    QVERIFY(poster.save(m_shots.filePath("video-surface-poster-" + scheme + ".png")));
    const QColor upper = poster.pixelColor(frame.left() + 10, frame.top() + 30);
    QVERIFY2(qAbs(upper.red() - int(220 * 0.55)) <= 6, qPrintable(upper.name()));
    const QColor lower = poster.pixelColor(frame.left() + 10, frame.bottom() - 20);
    QVERIFY(lower.blue() > lower.red());
    // The band is centred now and lightens the middle.
    const QPoint middle(frame.center().x(), frame.top() + 30);
    QVERIFY(brightness(poster.pixelColor(middle)) > brightness(upper));

    // A rate change flashes its capsule over the middle.
    rig.player.controller.rateFlash = YouTubePlayerController::RateFlash { 1.25, true, 1 };
    rig.animationClock.advance(0.1);
    const QImage flash = grab();
    QVERIFY(flash.save(m_shots.filePath("video-surface-rate-flash-" + scheme + ".png")));
    const QRect capsule = surface->rateFlash()->capsule().toRect().translated(frame.topLeft());
    QVERIFY(brightness(flash.pixelColor(capsule.left() + 4, capsule.center().y()))
        < brightness(poster.pixelColor(capsule.left() + 4, capsule.center().y())));

    // With a picture the placeholder is gone and the glow brightens the frame's middle.
    rig.player.clock->advance(1s);
    rig.animationClock.advance(1);
    surface->setAmbient(QColor(255, 140, 40));
    rig.player.controller.hasPicture = true;
    rig.animationClock.advance(1);
    QTRY_COMPARE(surface->glow()->color(), QColor(255, 140, 40));
    const QImage glow = grab();
    QVERIFY(glow.save(m_shots.filePath("video-surface-glow-" + scheme + ".png")));
    const QColor lit = glow.pixelColor(frame.center());
    QVERIFY2(lit.red() > pageColor(dark).red() || lit.red() == 255, qPrintable(lit.name()));
    QVERIFY(lit.red() >= lit.blue());
}

QTEST_MAIN(tst_VideoSurfaceLook)
#include "tst_VideoSurfaceLook.moc"
