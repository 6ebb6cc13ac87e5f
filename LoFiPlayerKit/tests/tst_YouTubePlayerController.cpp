/*
 * Runs a YouTubePlayerController against a fake web host and a hand-moved clock, then checks the
 * script commands it sends, the pages it loads and the state it exposes. A case usually calls
 * load, brings the page to ready, posts page reports with state or post, and reads scripts(),
 * loads() and the getters. The web host is built on demand, so the host may be asked for only once
 * a load has been followed by a play, an autoplay or ensureWebView. Script answers arrive through
 * complete, and settle must run before checks on values that change on a later turn. Test
 * functions share no state, since each one builds its own rig or controller.
 */
#include "PlayerControllerRig.h"

#include "LoFiPlayerKit/LoFiEndpoints.h"
#include "LoFiPlayerKit/LoFiTransport.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace LoFiTest;
using namespace std::chrono_literals;
using LoFiPlayerKit::YouTubePlayerController;

namespace {

// Gives the exact script text expected for an in-page switch, for example ytLoad("abc",false) for
// the video abc without autoplay. The tests compare whole strings, so quotes and the missing space
// after the comma matter.
QString loadCommand(const QString &video, bool autoplay)
{
    return QStringLiteral("ytLoad(\"%1\",%2)").arg(video, autoplay ? "true" : "false");
}

} // namespace

// Qt Test runs the private slots in the order declared here and feeds each one from the slot of
// the same name with _data added, once per row.
class tst_YouTubePlayerController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void invalidVideoIdsAreIgnored_data();
    void invalidVideoIdsAreIgnored();
    void deferredLoadWaitsForPlay();
    void queuedStartCanBeVetoed();
    void loadsBeforeTheFirstReadyReloadThePage();
    void readyPageSwitchesInPage();
    void refusedSwitchReloadsThePage_data();
    void refusedSwitchReloadsThePage();
    void loadOfTheCurrentVideo();
    void stateReactions_data();
    void stateReactions();
    void stalePauseAfterAutoplaySwitchIsDropped();
    void reportsOfAnotherVideoAreDropped();
    void endedCallsOnEnded();
    void tearDownKeepsVideoAndPosition_data();
    void tearDownKeepsVideoAndPosition();
    void hiddenWhileNothingAsksForIt();
    void messagesFillTheFields();
    void spinnerWaitsForSound();
    void withoutAWebEngineNothingIsBuilt();
    void webHostTakesThePageOriginAndPolicy();
};

void tst_YouTubePlayerController::initTestCase()
{
    // Qt Test calls this once before the other slots, so the test locations of QStandardPaths are
    // in force before any controller exists.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_YouTubePlayerController::invalidVideoIdsAreIgnored_data()
{
    QTest::addColumn<QString>("videoId");
    // One character short of the eleven that an id needs.
    QTest::newRow("ten characters") << QStringLiteral("aaaaaaaaaa");
    // The length is right here, so only a check of the characters themselves can reject it.
    QTest::newRow("a slash") << QStringLiteral("aaaaa/aaaaa");
    // Eleven characters but twelve bytes in UTF-8, because é takes two. A letter outside ASCII
    // must not pass just because the character count fits.
    QTest::newRow("eleven characters, more bytes") << QStringLiteral("aaaaaaaaaaé");
    // Also exactly eleven characters. Placed in ytLoad("...") its quote and bracket would end the
    // call early and start another, so it must never reach a script.
    QTest::newRow("script text") << QStringLiteral("a\");alert(1");
}

void tst_YouTubePlayerController::invalidVideoIdsAreIgnored()
{
    QFETCH(QString, videoId);
    PlayerControllerRig rig;
    rig.readyWith(videoA);
    // The expected message has to be announced before the call that logs it, and Qt Test fails the
    // case if it never arrives.
    QTest::ignoreMessage(QtCriticalMsg, qPrintable("Invalid YouTube videoId rejected: " + videoId));
    rig.controller.load(videoId, true);
    QCOMPARE(rig.controller.currentVideoId(), videoA);
    QVERIFY(rig.scripts().isEmpty());
    // The single load is the page that readyWith brought up, so the rejected id caused no reload.
    QCOMPARE(rig.host()->loads().size(), size_t(1));

    // The same id on a controller that has no video yet: it must not be kept for later, nor build
    // a web host, although autoplay is asked for.
    PlayerControllerRig empty;
    QTest::ignoreMessage(QtCriticalMsg, qPrintable("Invalid YouTube videoId rejected: " + videoId));
    empty.controller.load(videoId, true);
    QCOMPARE(empty.controller.deferredVideoId(), std::nullopt);
    QVERIFY(empty.hosts->empty());
}

// Without a web host, a load without autoplay only stores the video and its autoplay wish. The
// costly page is built when play() asks for it.
void tst_YouTubePlayerController::deferredLoadWaitsForPlay()
{
    PlayerControllerRig rig;
    int created = 0;
    rig.controller.onWebViewCreated = [&created] { ++created; };
    rig.controller.load(videoA, false);
    QVERIFY(rig.hosts->empty());
    QCOMPARE(rig.controller.deferredVideoId(), videoA);
    QCOMPARE(rig.controller.deferredAutoplay(), false);

    rig.controller.play();
    QCOMPARE(created, 1);
    QCOMPARE(rig.controller.webViewBuilds(), 1);
    QCOMPARE(rig.host()->loads().size(), size_t(1));
    // The deferred video travels inside the HTML of the first page, so no ytLoad is needed for it.
    QVERIFY(rig.host()->loads().front().html.contains(videoA));
    QCOMPARE(rig.controller.deferredVideoId(), std::nullopt);
    QCOMPARE(rig.controller.pendingPlayAfterReady(), true);
    // The page cannot take a play command yet, so the wish is held in pendingPlayAfterReady until
    // the ready report sends it.
    QVERIFY(!rig.scripts().contains("ytPlay()"));

    rig.ready();
    QVERIFY(rig.scripts().contains("ytPlay()"));
    QCOMPARE(rig.controller.pendingPlayAfterReady(), false);
    QCOMPARE(rig.controller.isReady(), true);
    // The start has gone out but no player state has come back, so the picture stays withheld
    // until a frame can be expected.
    QCOMPARE(rig.controller.awaitingFirstFrame(), true);
    QCOMPARE(rig.controller.hasPicture(), false);
    // Ready sends the surface visibility as its last command, after the queued play.
    QCOMPARE(rig.scripts().last(), "ytSetSurfaceVisible(true)");
}

// A veto that returns a text blocks a start of the controller's own, and nullopt allows it. Here
// the start is queued by the autoplay load and dropped when the page gets ready.
void tst_YouTubePlayerController::queuedStartCanBeVetoed()
{
    PlayerControllerRig rig;
    rig.controller.ownPlayVeto = []() -> std::optional<QString> { return QStringLiteral("break running"); };
    rig.controller.load(videoA, true);
    rig.ready();
    QVERIFY(!rig.scripts().contains("ytPlay()"));
    QCOMPARE(rig.controller.pendingPlayAfterReady(), false);
    QCOMPARE(rig.controller.awaitingFirstFrame(), false);
    QCOMPARE(rig.controller.hasPicture(), true); // the cued poster shows at once
}

// Before the first ready there is no player to take ytLoad, so a second video replaces the whole
// page. The web host itself is kept: one host, two loads.
void tst_YouTubePlayerController::loadsBeforeTheFirstReadyReloadThePage()
{
    PlayerControllerRig rig;
    rig.controller.load(videoA, true);
    rig.controller.load(videoB, true);
    QCOMPARE(rig.hosts->size(), size_t(1));
    QCOMPARE(rig.host()->loads().size(), size_t(2));
    QVERIFY(rig.host()->loads().back().html.contains(videoB));
    QVERIFY(rig.scripts().filter("ytLoad(").isEmpty());
    QCOMPARE(rig.controller.currentVideoId(), videoB);
}

// Once the page is ready, a new video goes in by script and the page is not loaded again.
void tst_YouTubePlayerController::readyPageSwitchesInPage()
{
    PlayerControllerRig rig;
    rig.readyWith(videoA);
    rig.state(5);
    QCOMPARE(rig.controller.hasPicture(), true);

    rig.controller.load(videoB, false);
    QCOMPARE(rig.scripts(), QStringList { loadCommand(videoB, false) });
    QCOMPARE(rig.host()->loads().size(), size_t(1));
    QCOMPARE(rig.controller.currentVideoId(), videoB);
    // The picture on screen belongs to the old video, so it is withdrawn at once and returns with
    // the first suitable state of the new one, here 5 (cued).
    QCOMPARE(rig.controller.hasPicture(), false);
    rig.settle();
    QCOMPARE(rig.controller.isReady(), true);
    // The in-page switch leaves the page ready, so a further video could be switched the same way.
    QCOMPARE(rig.controller.canSwitchInPage(), true);

    rig.state(5);
    QCOMPARE(rig.controller.hasPicture(), true);
}

void tst_YouTubePlayerController::refusedSwitchReloadsThePage_data()
{
    // The column is a QVariant because the script's answer may have any type. Only the boolean
    // true counts as acceptance.
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<bool>("pickedAnother");
    QTest::addColumn<int>("loads");
    QTest::newRow("accepted") << QVariant(true) << false << 1;
    QTest::newRow("refused") << QVariant(false) << false << 2;
    // An invalid QVariant stands for a script that gave no result.
    QTest::newRow("script error") << QVariant() << false << 2;
    QTest::newRow("a text is no acceptance") << QVariant(QStringLiteral("true")) << false << 2;
    // The refusal concerns videoB, but videoC is current by the time it arrives. Reloading now
    // would bring back a video the user has left, so the late answer is ignored.
    QTest::newRow("refused after another pick") << QVariant(false) << true << 1;
}

void tst_YouTubePlayerController::refusedSwitchReloadsThePage()
{
    QFETCH(QVariant, answer);
    QFETCH(bool, pickedAnother);
    QFETCH(int, loads);
    PlayerControllerRig rig;
    rig.readyWith(videoA);
    rig.controller.load(videoB, true);
    if (pickedAnother)
        rig.controller.load(videoC, false);
    // Index 0 is the ytLoad for videoB, the first command after readyWith. In the row with another
    // pick, the command for videoC stays unanswered.
    rig.host()->complete(0, answer);
    QCOMPARE(rig.host()->loads().size(), size_t(loads));
    // The count of two marks the rows that fall back to a full page load. The autoplay wish must
    // survive that as a pending play, and in-page switching stays off until the new page reports
    // ready.
    if (loads == 2) {
        QVERIFY(rig.host()->loads().back().html.contains(videoB));
        QCOMPARE(rig.controller.pendingPlayAfterReady(), true);
        QCOMPARE(rig.controller.canSwitchInPage(), false);
        // Readiness is checked after settle because it changes on a later turn, unlike
        // canSwitchInPage, which is already false.
        rig.settle();
        QCOMPARE(rig.controller.isReady(), false);
    }
}

// Loading the video that is already current never reloads the page. It can only add a wish to
// play, which is queued before ready and sent as a plain ytPlay() afterwards.
void tst_YouTubePlayerController::loadOfTheCurrentVideo()
{
    PlayerControllerRig rig;
    rig.controller.load(videoA, false);
    // Builds the page for the deferred video without asking for playback, so the next two loads
    // meet a page that is still loading.
    rig.controller.ensureWebView();
    rig.controller.load(videoA, false);
    QCOMPARE(rig.controller.pendingPlayAfterReady(), false);
    rig.controller.load(videoA, true);
    QCOMPARE(rig.controller.pendingPlayAfterReady(), true);
    QCOMPARE(rig.host()->loads().size(), size_t(1));
    QVERIFY(rig.scripts().isEmpty());

    rig.ready();
    rig.host()->clearCommands();
    rig.controller.load(videoA, true);
    QCOMPARE(rig.scripts(), QStringList { "ytPlay()" });
}

void tst_YouTubePlayerController::stateReactions_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("sinceCommand"); // ms since "ytPlay()"; -1 for none
    QTest::addColumn<bool>("veto");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<bool>("sound");
    QTest::addColumn<bool>("paused"); // "ytPause()" went out
    QTest::addColumn<int>("vetoAsked");
    // The veto applies only to starts that follow the controller's own play command closely. After
    // 5000 ms the start counts as the user's, so the veto is not even asked.
    QTest::newRow("playing long after the command") << 1 << 5000 << true << true << true << false << 0;
    // Traced: playNow, 2000 ms pass, state 1 arrives, the veto is asked once and returns a text,
    // so ytPause() goes out and neither playing nor sound is reported.
    QTest::newRow("playing just after, vetoed") << 1 << 2000 << true << false << false << true << 1;
    QTest::newRow("playing just after, allowed") << 1 << 2000 << false << true << true << false << 1;
    // Exactly 3000 ms still counts as just after the command.
    QTest::newRow("playing 3 s after, vetoed") << 1 << 3000 << true << false << false << true << 1;
    // Buffering counts as playing but not as sound. With no command before it, the veto has no
    // say.
    QTest::newRow("buffering unrequested") << 3 << -1 << true << true << false << false << 0;
    QTest::newRow("buffering just after, vetoed") << 3 << 100 << true << false << false << true << 1;
    // A pause inside the window does not ask the veto, since there is no start to stop.
    QTest::newRow("paused") << 2 << 100 << true << false << false << false << 0;
    QTest::newRow("cued") << 5 << -1 << true << false << false << false << 0;
    // The YouTube player has no state 4. It is still recorded as the last state, but it starts
    // nothing.
    QTest::newRow("not a player state") << 4 << -1 << true << false << false << false << 0;
}

void tst_YouTubePlayerController::stateReactions()
{
    QFETCH(int, state);
    QFETCH(int, sinceCommand);
    QFETCH(bool, veto);
    QFETCH(bool, playing);
    QFETCH(bool, sound);
    QFETCH(bool, paused);
    QFETCH(int, vetoAsked);
    PlayerControllerRig rig;
    rig.readyWith(videoA);
    int asked = 0;
    // playNow runs before the veto is installed, so the counter below sees only questions caused
    // by the state report.
    if (sinceCommand >= 0) {
        rig.controller.playNow();
        rig.clock->advance(std::chrono::milliseconds(sinceCommand));
    }
    // Removes the commands of the start, leaving only what the report itself triggers.
    rig.host()->clearCommands();
    rig.controller.ownPlayVeto = [&asked, veto]() -> std::optional<QString> {
        ++asked;
        return veto ? std::optional<QString>("timer break") : std::nullopt;
    };
    rig.state(state);
    QCOMPARE(rig.controller.isPlaying(), playing);
    QCOMPARE(rig.controller.hasSound(), sound);
    QCOMPARE(rig.scripts().contains("ytPause()"), paused);
    QCOMPARE(asked, vetoAsked);
    // The reported state is kept even when the veto has just turned it down.
    QCOMPARE(rig.controller.lastYTState(), state);
}

// After an autoplay switch the old video's pause can arrive late and would look like the new video
// stopping. A window opened by the switch drops such stops until the new video shows that it is
// starting.
void tst_YouTubePlayerController::stalePauseAfterAutoplaySwitchIsDropped()
{
    PlayerControllerRig rig;
    rig.readyWith(videoA);
    rig.state(1, 42.0);
    rig.controller.load(videoB, true);
    rig.host()->complete(0, true);
    rig.settle();
    QCOMPARE(rig.controller.staleStopWindowOpen(), true);

    // The late pause already carries the id of videoB, so comparing ids would not catch it. Its
    // position of 43.0 is dropped with it, and the last position stays at 42.0.
    rig.state(2, 43.0, false, videoB);
    QCOMPARE(rig.controller.lastYTState(), std::nullopt);
    QCOMPARE(rig.controller.lastReportedPosition()->seconds, 42.0);
    QCOMPARE(rig.controller.staleStopWindowOpen(), true);

    // Buffering proves that videoB is on its way, so the window closes and the next pause, at 0.7
    // s, is taken as a real one.
    rig.state(3, 0.5, false, videoB);
    QCOMPARE(rig.controller.staleStopWindowOpen(), false);
    QCOMPARE(rig.controller.lastYTState(), 3);
    QCOMPARE(rig.controller.isPlaying(), true);
    rig.state(2, 0.7, false, videoB);
    QCOMPARE(rig.controller.isPlaying(), false);
}

void tst_YouTubePlayerController::reportsOfAnotherVideoAreDropped()
{
    PlayerControllerRig rig;
    rig.readyWith(videoA);
    rig.controller.load(videoB, false);
    rig.host()->complete(0, true);
    // A report with another video's id is dropped as a whole: the state, the live flag and the
    // position all stay untouched.
    rig.state(1, 10.0, true, videoA);
    rig.post({ { "type", "error" }, { "code", 150 }, { "cur", videoA } });
    QCOMPARE(rig.controller.isPlaying(), false);
    QCOMPARE(rig.controller.isLive(), false);
    QCOMPARE(rig.controller.lastReportedPosition(), std::nullopt);
    QCOMPARE(rig.controller.lastError(), std::nullopt);

    QTest::ignoreMessage(QtCriticalMsg, "YouTube player error 150");
    // The same error counts once it names the current video, which shows that the id made the
    // difference.
    rig.post({ { "type", "error" }, { "code", 150 }, { "cur", videoB } });
    QCOMPARE(rig.controller.lastError(), 150);
}

void tst_YouTubePlayerController::endedCallsOnEnded()
{
    PlayerControllerRig rig;
    rig.readyWith(videoA);
    int ended = 0;
    rig.controller.onEnded = [&ended] { ++ended; };
    rig.state(1);
    QCOMPARE(rig.controller.hasSound(), true);
    // State 0 (ended) clears playing and sound and calls onEnded once, but the picture stays.
    rig.state(0);
    QCOMPARE(ended, 1);
    QCOMPARE(rig.controller.hasSound(), false);
    QCOMPARE(rig.controller.isPlaying(), false);
    QCOMPARE(rig.controller.hasPicture(), true);
}

void tst_YouTubePlayerController::tearDownKeepsVideoAndPosition_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<bool>("live");
    QTest::addColumn<int>("resumeAt");
    // Resume positions are cut to whole seconds, so 754.8 gives 754.
    QTest::newRow("mid-video") << 754.8 << false << 754;
    QTest::newRow("under a second") << 0.6 << false << 0;
    // A live stream resumes at 0, because an old position in it has no use later.
    QTest::newRow("live stream") << 754.8 << true << 0;
}

void tst_YouTubePlayerController::tearDownKeepsVideoAndPosition()
{
    QFETCH(double, seconds);
    QFETCH(bool, live);
    QFETCH(int, resumeAt);
    PlayerControllerRig rig;
    rig.readyWith(videoA);
    rig.state(1, seconds, live);
    // Tearing down turns the current video back into a deferred one, with its position as the
    // start, and clears what the page had reported.
    rig.controller.tearDownWebView();
    QVERIFY(rig.hosts->empty());
    QCOMPARE(rig.controller.webView(), nullptr);
    QCOMPARE(rig.controller.deferredVideoId(), videoA);
    QCOMPARE(rig.controller.deferredStartSeconds(), resumeAt);
    // The video was playing, yet autoplay is not kept: the rebuilt player waits for an explicit
    // play().
    QCOMPARE(rig.controller.deferredAutoplay(), false);
    QCOMPARE(rig.controller.currentVideoId(), std::nullopt);
    QCOMPARE(rig.controller.lastReportedPosition(), std::nullopt);
    QCOMPARE(rig.controller.isReady(), false);
    QCOMPARE(rig.controller.isPlaying(), false);
    QCOMPARE(rig.controller.hasSound(), false);
    QCOMPARE(rig.controller.isLive(), false);

    rig.controller.play();
    QCOMPARE(rig.controller.webViewBuilds(), 2);
    const QString html = rig.host()->loads().front().html;
    QVERIFY(html.contains(videoA));
    // The page gets a start entry only for a positive position: "start:754," in the first row, and
    // no "start:0," in the other two.
    QCOMPARE(html.contains(QStringLiteral("start:%1,").arg(resumeAt)), resumeAt > 0);
    QCOMPARE(rig.controller.pendingPlayAfterReady(), true);
}

// The web view may be hidden only when the surface is unwanted, nothing plays and no start is
// expected. Each part below removes one of these reasons and checks the result.
void tst_YouTubePlayerController::hiddenWhileNothingAsksForIt()
{
    PlayerControllerRig rig;
    rig.readyWith(videoA);
    rig.controller.playNow();
    rig.controller.desiredSurfaceVisible = false;
    // Called without an argument, it sends the value of desiredSurfaceVisible.
    rig.controller.setSurfaceVisible();
    QCOMPARE(rig.scripts().last(), "ytSetSurfaceVisible(false)");
    QVERIFY(!rig.host()->isHidden()); // a start was asked for just now
    // One millisecond past the 3 s during which a requested start keeps the view shown. The test
    // then asks for the update itself.
    rig.clock->advance(3001ms);
    rig.controller.updateWebViewHidden();
    QVERIFY(rig.host()->isHidden());

    rig.controller.playNow();
    QVERIFY(!rig.host()->isHidden());
    rig.state(1);
    rig.clock->advance(60s);
    rig.controller.updateWebViewHidden();
    QVERIFY(!rig.host()->isHidden()); // playing
    // The last play request is a minute old, so the pause removes the only reason left and the
    // view hides at once.
    rig.state(2);
    QVERIFY(rig.host()->isHidden());

    rig.controller.load(videoB, true); // an autoplay switch keeps it for 10 s
    rig.host()->complete(-1, true);
    QVERIFY(!rig.host()->isHidden());
    rig.settle();
    rig.clock->advance(9s);
    rig.controller.updateWebViewHidden();
    QVERIFY(!rig.host()->isHidden());
    // Together with the 9 s above this makes 10.001 s, just past the limit. No playing report came
    // in between, so nothing else keeps the view.
    rig.clock->advance(1001ms);
    rig.controller.updateWebViewHidden();
    QVERIFY(rig.host()->isHidden());

    rig.controller.setSurfaceVisible(true);
    QVERIFY(!rig.host()->isHidden());
}

void tst_YouTubePlayerController::messagesFillTheFields()
{
    PlayerControllerRig rig;
    // The placeholder stands until the page reports a title.
    QCOMPARE(rig.controller.title(), QStringLiteral("Loading…"));
    rig.readyWith(videoA);
    QStringList keys;
    rig.controller.onMediaKey = [&keys](const QString &action) { keys << action; };
    rig.post({ { "type", "title" }, { "value", "Rain" } });
    rig.post({ { "type", "author" }, { "value", "Channel" } });
    rig.post({ { "type", "color" }, { "r", 255 }, { "g", 0 }, { "b", 0 } });
    rig.post({ { "type", "mediakey" }, { "action", "next" } });
    // State -1 (unstarted) still delivers the live flag and the position, although it is not
    // recorded as a state.
    rig.state(-1, 12.5, true);
    QCOMPARE(rig.controller.title(), QStringLiteral("Rain"));
    QCOMPARE(rig.controller.author(), QStringLiteral("Channel"));
    QCOMPARE(rig.controller.ambient(), QColor(Qt::red));
    QCOMPARE(keys, QStringList { "next" });
    QCOMPARE(rig.controller.isLive(), true);
    QCOMPARE(rig.controller.lastReportedPosition(), (LoFiPlayerKit::PlaybackPosition { videoA, 12.5, true }));
    QCOMPARE(rig.controller.lastYTState(), std::nullopt); // -1 causes no state reaction

    rig.controller.load(videoB, false); // a new video keeps title and author
    rig.settle();
    QCOMPARE(rig.controller.title(), QStringLiteral("Rain"));
    // Unlike the title, the live flag belongs to the old video, so it is reset.
    QCOMPARE(rig.controller.isLive(), false);
}

void tst_YouTubePlayerController::spinnerWaitsForSound()
{
    // The page view mirrors the play intent and the sound into the transport.
    PlayerControllerRig rig;
    // Both objects share the rig's clock, so one advance moves the controller's and the
    // transport's timers together.
    LoFiPlayerKit::LoFiTransport transport(rig.clock);
    connect(&rig.controller, &YouTubePlayerController::hasSoundChanged, &transport,
        [&] { transport.isSounding = rig.controller.hasSound(); });
    rig.readyWith(videoA);

    transport.isPlaying = true;
    rig.controller.playNow();
    // Sound comes 300 ms after the start, inside the 400 ms delay, so the spinner must not turn up
    // later either.
    rig.clock->advance(300ms);
    rig.state(1);
    rig.clock->advance(1s);
    QVERIFY(!transport.isSpinnerShown());

    rig.state(2);
    rig.controller.playNow();
    // Buffering gives no sound, so the delay runs out: 399 ms show nothing and the 400th brings
    // the spinner.
    rig.state(3);
    rig.clock->advance(399ms);
    QVERIFY(!transport.isSpinnerShown());
    rig.clock->advance(1ms);
    QVERIFY(transport.isSpinnerShown());
    rig.clock->advance(100ms);
    rig.state(1); // sound 0.1 s after the spinner came: it stays 0.5 s in all
    QVERIFY(transport.isSpinnerShown());
    // The 100 ms before the sound plus 399 ms make 499 ms, one short of the minimum time on
    // screen.
    rig.clock->advance(399ms);
    QVERIFY(transport.isSpinnerShown());
    rig.clock->advance(1ms);
    QVERIFY(!transport.isSpinnerShown());
}

void tst_YouTubePlayerController::withoutAWebEngineNothingIsBuilt()
{
    int created = 0;
    // The rig supplies a working fake host, so this case builds the controller itself with a
    // factory that returns null.
    YouTubePlayerController controller(
        [](const LoFiPlayerKit::WebHostSettings &, LoFiPlayerKit::WebHostCallbacks) { return nullptr; },
        std::make_shared<FakeLoFiClock>());
    controller.onWebViewCreated = [&created] { ++created; };
    controller.load(videoA, true);
    controller.play();
    controller.setMuted(true);
    QCOMPARE(controller.webView(), nullptr);
    QCOMPARE(controller.webViewBuilds(), 0);
    QCOMPARE(created, 0);
    // The failed build does not consume the load: the video and its autoplay wish stay deferred.
    QCOMPARE(controller.deferredVideoId(), videoA);
    QCOMPARE(controller.deferredAutoplay(), true);
    QVERIFY(!controller.lockHintShield()->isHidden());
}

void tst_YouTubePlayerController::webHostTakesThePageOriginAndPolicy()
{
    PlayerControllerRig rig;
    rig.controller.ensureWebView();
    const QUrl origin = LoFiPlayerKit::LoFiEndpoints::current().pageOrigin;
    QCOMPARE(rig.host()->settings().origin, origin);
    QCOMPARE(rig.host()->widget()->parentWidget(), rig.controller.hostView());
    QVERIFY(rig.host()->navigate(origin, true));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Blocked main-frame navigation to: "));
    // Even a page on YouTube itself may not replace the player page in the main frame.
    QVERIFY(!rig.host()->navigate(QUrl("https://www.youtube.com/watch?v=aaaaaaaaaaa"), true));

    // The page's messages reach the controller only from the page origin.
    const QJsonObject ready { { "type", "ready" }, { "value", 1 } };
    // The same message is posted twice and only the sender's origin differs, so the origin alone
    // decides whether it counts.
    rig.host()->post(ready, QUrl("https://www.youtube.com/"));
    rig.settle();
    QCOMPARE(rig.controller.isReady(), false);
    rig.host()->post(ready, origin);
    rig.settle();
    QCOMPARE(rig.controller.isReady(), true);
}

// Supplies main() with the application object that the widgets need. The moc file has to be
// included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_YouTubePlayerController)
#include "tst_YouTubePlayerController.moc"
