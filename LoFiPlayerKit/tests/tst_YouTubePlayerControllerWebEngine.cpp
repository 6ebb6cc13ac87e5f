/*
 * Takes one controller through a whole session on a real web view: load and play, switch video,
 * step the rate, tear the view down, resume. The steps run in one slot because each starts from
 * the state the one before it left. What the page reports arrives through the event loop, so those
 * checks wait, while results the controller gives at once are compared directly.
 */
#include "LoFiPlayerKit/tests/WebEngineTestBench.h"

#include "LoFiPlayerKit/Player/YouTubePlayerController.h"

#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

using namespace LoFiPlayerKit;

namespace {

// Milliseconds allowed for each wait. It is a ceiling and not a delay: a wait ends as soon as its
// condition holds.
constexpr int engineTimeout = 20000;
const QString videoA = QStringLiteral("aaaaaaaaaaa");
const QString videoB = QStringLiteral("bbbbbbbbbbb");

} // namespace

// The player controller on the web engine's host, against a loopback
// stand-in for the video service: what the fake host takes on trust.
class tst_YouTubePlayerControllerWebEngine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void playsSwitchesStepsAndResumes();
};

void tst_YouTubePlayerControllerWebEngine::initTestCase()
{
    // Sends QStandardPaths' writable locations to test directories, so a run leaves the user's own
    // data alone.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_YouTubePlayerControllerWebEngine::playsSwitchesStepsAndResumes()
{
    LoFiTest::PlayerServiceStub service;
    // The endpoints are set before the controller exists. Locals die in reverse order, so the
    // controller goes before the window and the service it talks to.
    LoFiEndpoints::setCurrent(service.endpoints());
    QWidget window;
    window.resize(480, 270);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    YouTubePlayerController controller(WebHostLoader::factory(QStringLiteral(LOFI_WEB_HOST_LIBRARY)));
    layout->addWidget(controller.hostView());
    window.show();

    controller.setMuted(true);
    controller.load(videoA, true);
    QVERIFY(controller.webView());
    QTRY_VERIFY_WITH_TIMEOUT(controller.isReady(), engineTimeout);
    // The player was muted before loading, yet hasSound() must turn true: it does not simply
    // mirror the mute setting.
    QTRY_VERIFY_WITH_TIMEOUT(controller.isPlaying() && controller.hasSound(), engineTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(controller.title(), QStringLiteral("Stub title ") + videoA, engineTimeout);
    QCOMPARE(controller.author(), QStringLiteral("Stub channel"));

    controller.load(videoB, false); // switched inside the page, which takes it
    QTRY_COMPARE_WITH_TIMEOUT(controller.lastYTState(), 5, engineTimeout);
    QVERIFY(controller.hasPicture());
    QVERIFY(controller.isReady());
    // Still one build after two loads, which shows that the second video reused the view.
    QCOMPARE(controller.webViewBuilds(), 1);
    QCOMPARE(controller.currentVideoId(), videoB);

    QCOMPARE(controller.stepRate(true), 1.25);
    // stepRate() returns the new rate at once, but the flash may come later. It has to be there
    // before the next line dereferences it.
    QTRY_VERIFY_WITH_TIMEOUT(controller.rateFlash(), engineTimeout);
    QCOMPARE(*controller.rateFlash(), (YouTubePlayerController::RateFlash { 1.25, true, 1 }));
    QCOMPARE(controller.playbackRate(), 1.25);

    controller.tearDownWebView();
    QCOMPARE(controller.webView(), nullptr);
    // The video outlives its view: play() needs no new load() and builds the second view for it.
    QCOMPARE(controller.deferredVideoId(), videoB);
    controller.play();
    QCOMPARE(controller.webViewBuilds(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(controller.isReady(), engineTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(controller.isPlaying() && controller.hasSound(), engineTimeout);
    // The stepped rate of 1.25 is not carried over to the rebuilt view.
    QCOMPARE(controller.playbackRate(), 1.0);
}

QTEST_MAIN(tst_YouTubePlayerControllerWebEngine)
#include "tst_YouTubePlayerControllerWebEngine.moc"
