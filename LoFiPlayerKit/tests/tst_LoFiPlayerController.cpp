/*
 * Drives a LoFiPlayerController through its rig and checks the selection and play intent it keeps,
 * the transport it reports to, the script commands it sends the page and the preferences it
 * stores. Tests activate it with activate(), which hands over a video without building a page, or
 * with activateWithPage() when they need a page to command. Delayed work runs only when a test
 * advances the rig's clock. Tests that compare exact commands clear the host's list just before
 * the step they look at.
 */
#include "LoFiPlayerControllerRig.h"

#include <QMenu>
#include <QStandardPaths>
#include <QTest>
#include <QUrlQuery>

#include <cmath>
#include <limits>

using namespace LoFiTest;
using namespace std::chrono_literals;
using LoFiPlayerKit::LoFiPlayerController;
using LoFiPlayerKit::Stream;

namespace {

// These two must match the default videos the controller looks for itself, or the default rows of
// the activation test would fall through to index 0.
const QString primary = QStringLiteral("QmDOP5PBLl0");
const QString fallback = QStringLiteral("7NOSDKb0HlU");
const QString videoD = QStringLiteral("ddddddddddd");

Platform::UserDefaults &defaults()
{
    return LoFiPlayerKit::lofiDefaults();
}

// The textual form the controller stores: upper case, no braces. Comparisons with the stored value
// are plain string comparisons, so both details matter.
QString idText(const Stream &stream)
{
    return stream.id.toString(QUuid::WithoutBraces).toUpper();
}

// The video the player shows or, without a web view, keeps for its first page.
QString shownVideo(const LoFiPlayerControllerRig &rig)
{
    return rig.player().currentVideoId().value_or(rig.player().deferredVideoId().value_or(QString()));
}

} // namespace

class tst_LoFiPlayerController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void makeCachesOnTheTransport();
    void activationRestoresTheSelection_data();
    void activationRestoresTheSelection();
    void activationAgainKeepsTheLoadedVideo();
    void nowPlayingFollowsActivationAndSelection();
    void reconcilingAfterListEdits_data();
    void reconcilingAfterListEdits();
    void transportCommands();
    void pagesGetTheMediaKeys();
    void videoMenuOnTheShield();
    void neighbourThumbnails();
    void mirrorFollowsThePageAfterTheSettleTime();
    void navigationKeepsTheIntent();
    void navigationOverThePool();
    void autoSkip_data();
    void autoSkip();
    void autoSkipStopsAtThePoolSize();
    void autoSkipGoesToTheFallbackDefault();
    void newErrorOrUserSkipReplacesThePendingSkip();
    void clearedErrorOnlyCancels();
    void intentReturnsWithTheNetwork();
    void idleReleaseAndRebuild();
    void busyPlayerIsNotReleased();
    void mediaKeys_data();
    void mediaKeys();
    void playlistOperations();
    void clearingTheSelectionPauses();
    void favoriteToggle();
    void seeking();
    void channelNames();
    void openInBrowser_data();
    void openInBrowser();
    void playerVolume_data();
    void playerVolume();
};

void tst_LoFiPlayerController::initTestCase()
{
    // Comes before the first rig, so standard paths already point at test locations when a test
    // first touches stored data.
    QStandardPaths::setTestModeEnabled(true);
}

// The first make() leaves its controller in the transport's cachedController, and the second
// returns that one. With no transport there is nowhere to keep it, so two calls give two
// controllers.
void tst_LoFiPlayerController::makeCachesOnTheTransport()
{
    auto transport = Vodoziriru::makeObservable<LoFiPlayerKit::LoFiTransport>();
    const auto made = LoFiPlayerController::make(transport.get());
    QCOMPARE(LoFiPlayerController::make(transport.get()), made);
    QCOMPARE(transport->cachedController, made);
    // The index before activation, with no list loaded. Activation replaces it even for an empty
    // list, where it becomes 0.
    QCOMPARE(made->currentIndex(), 3);
    QVERIFY(LoFiPlayerController::make(nullptr) != LoFiPlayerController::make(nullptr));
    transport->cachedController.reset();
}

// The rows walk down the order of choice: saved video, saved id, primary default, fallback
// default, first stream. Each row makes the earlier choices fail, or adds a lower one that must
// lose.
void tst_LoFiPlayerController::activationRestoresTheSelection_data()
{
    QTest::addColumn<QStringList>("videos");
    QTest::addColumn<QString>("savedVideo");
    QTest::addColumn<QString>("savedId"); // "#n": the id of stream n
    QTest::addColumn<int>("expected");    // -1: nothing selected

    const QStringList abc { videoA, videoB, videoC };
    // The two saved values disagree on purpose: the video is at index 1, the id at 2, and the
    // video wins.
    QTest::newRow("saved video") << abc << videoB << "#2" << 1;
    // The saved video is not in the list, so the id decides and gives 2.
    QTest::newRow("saved video gone, saved id") << abc << videoD << "#2" << 2;
    QTest::newRow("malformed id") << abc << QString() << "not a uuid" << 0;
    // The id inside the braces belongs to stream 2, so accepting this form would give 2. It is
    // refused like the malformed one, and the first stream is taken.
    QTest::newRow("braced id") << abc << QString() << "{#2}" << 0;
    // The fallback comes earlier in the list, at 1, but the primary at 2 wins: the order of
    // preference counts, not the position.
    QTest::newRow("primary default") << QStringList { videoA, fallback, primary } << QString() << QString() << 2;
    QTest::newRow("fallback default") << QStringList { videoA, fallback } << QString() << QString() << 1;
    QTest::newRow("nothing known") << abc << QString() << QString() << 0;
    QTest::newRow("empty list") << QStringList() << videoA << QString() << -1;
}

void tst_LoFiPlayerController::activationRestoresTheSelection()
{
    QFETCH(QStringList, videos);
    QFETCH(QString, savedVideo);
    QFETCH(QString, savedId);
    QFETCH(int, expected);
    const auto streams = makeStreams(videos);
    LoFiPlayerControllerRig rig(streams);
    if (!savedVideo.isEmpty())
        defaults().setString(LoFiPlayerController::lastSelectedVideoIDKey, savedVideo);
    // "#2" becomes the id of stream 2 in its stored form, "{#2}" the same id in braces, and other
    // text is stored as it is. Ids come from the list just made, so the rows can't spell them out.
    if (savedId.startsWith('#'))
        defaults().setString(LoFiPlayerController::lastSelectedIDKey, idText(streams[savedId.mid(1).toInt()]));
    else if (savedId.startsWith("{#"))
        defaults().setString(LoFiPlayerController::lastSelectedIDKey, '{' + idText(streams[savedId.mid(2, 1).toInt()]) + '}');
    else if (!savedId.isEmpty())
        defaults().setString(LoFiPlayerController::lastSelectedIDKey, savedId);

    rig.controller->activate();

    QCOMPARE(rig.controller->streams(), streams);
    QCOMPARE(rig.transport->trackCount(), int(streams.size()));
    QVERIFY(!rig.controller->intendedPlaying());
    QVERIFY(!rig.transport->isPlaying());
    // One warming request with the whole list in order; an empty list still makes one.
    QCOMPARE(rig.library->warmed, std::vector { videos });
    // Activation alone does not count as the first use, which comes with the page being shown or
    // an action by the user.
    QVERIFY(!rig.controller->didActivate());
    if (expected < 0) {
        // The index is 0 here as well as for a selected first stream, so only the missing stream
        // id tells that nothing is selected.
        QCOMPARE(rig.controller->currentIndex(), 0);
        QCOMPARE(rig.controller->currentStreamId(), std::nullopt);
        QCOMPARE(shownVideo(rig), QString());
        QVERIFY(rig.clock->pending().empty());
        return;
    }
    QCOMPARE(rig.controller->currentIndex(), expected);
    QCOMPARE(rig.transport->currentTrackIndex(), expected);
    QCOMPARE(rig.controller->currentStreamId(), streams[expected].id);
    QCOMPARE(rig.transport->currentTrackID(), streams[expected].id);
    // Activation writes back the id it settled on, which replaces a saved id that was malformed or
    // no longer fitted.
    QCOMPARE(defaults().string(LoFiPlayerController::lastSelectedIDKey), idText(streams[expected]));
    // Handed to the player without playing: no page is built yet.
    QCOMPARE(rig.controller->currentVideoId(), videos[expected]);
    QCOMPARE(rig.player().deferredVideoId(), videos[expected]);
    QVERIFY(!rig.player().deferredAutoplay());
    QVERIFY(rig.hosts->empty());
}

// A repeated activation must not interrupt the page with a new load. It goes by the video already
// loaded, so the index returns from 2 to 0, where that video sits, and the play intent is dropped.
void tst_LoFiPlayerController::activationAgainKeepsTheLoadedVideo()
{
    LoFiPlayerControllerRig rig(makeStreams({ videoA, videoB, videoC }));
    rig.activateWithPage();
    rig.controller->startPlayback();
    rig.state(1);
    QCOMPARE(rig.controller->currentVideoId(), videoA);
    rig.controller->setCurrentIndex(2); // selected, not loaded
    rig.host()->clearCommands();
    const auto loads = rig.host()->loads().size();

    rig.controller->activate();

    QCOMPARE(rig.host()->loads().size(), loads);
    QVERIFY(rig.scripts().filter("ytLoad").isEmpty());
    QVERIFY(!rig.controller->intendedPlaying());
    QVERIFY(!rig.transport->isPlaying());
    QCOMPARE(rig.controller->currentVideoId(), videoA);
    QCOMPARE(rig.controller->currentIndex(), 0);
    // The callbacks are installed again and steer the player.
    rig.transport->next();
    QCOMPARE(rig.controller->currentIndex(), 1);
}

void tst_LoFiPlayerController::nowPlayingFollowsActivationAndSelection()
{
    LoFiPlayerControllerRig rig(makeStreams({ videoA, videoB }));
    rig.library->storedNames = { { videoA, QStringLiteral("Channel A") } };
    rig.controller->activate();
    // Activation leaves the now-playing data to delayed work, so the media keys have no title
    // until the clock moves.
    QCOMPARE(rig.controller->mediaKeys().currentTitle, QString());
    rig.clock->advance(1s);
    QCOMPARE(rig.controller->mediaKeys().currentTitle, QStringLiteral("Stream 1"));
    QCOMPARE(rig.controller->mediaKeys().currentArtist, QStringLiteral("Channel A"));
    QCOMPARE(rig.controller->mediaKeys().currentVideoId, videoA);

    // An index change publishes at once, with no clock step. The second stream has no stored
    // channel name, so the artist must become empty and not keep "Channel A". Both the video and
    // the id are saved.
    rig.controller->handleCurrentIndexChange(1);
    QCOMPARE(rig.controller->mediaKeys().currentTitle, QStringLiteral("Stream 2"));
    QCOMPARE(rig.controller->mediaKeys().currentArtist, QString());
    QCOMPARE(rig.controller->mediaKeys().currentVideoId, videoB);
    QCOMPARE(defaults().string(LoFiPlayerController::lastSelectedVideoIDKey), videoB);
    QCOMPARE(defaults().string(LoFiPlayerController::lastSelectedIDKey), idText(rig.controller->streams()[1]));
}

void tst_LoFiPlayerController::reconcilingAfterListEdits_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<QList<int>>("kept"); // the streams left, in their new order
    QTest::addColumn<int>("expected");    // index into the new list, -1: none

    // Stream 1 now stands third in { 3, 0, 1 }, so the selection follows it to index 2.
    QTest::newRow("selected moved") << 1 << QList<int> { 3, 0, 1 } << 2;
    // The index stays 1 and now means the stream that followed the removed one, old number 2.
    QTest::newRow("selected removed") << 1 << QList<int> { 0, 2, 3 } << 1;
    // Index 3 is past the end of a list of two, so it is pulled back to the last entry, 1.
    QTest::newRow("last removed") << 3 << QList<int> { 0, 1 } << 1;
    QTest::newRow("all removed") << 2 << QList<int> {} << -1;
}

void tst_LoFiPlayerController::reconcilingAfterListEdits()
{
    QFETCH(int, selected);
    QFETCH(QList<int>, kept);
    QFETCH(int, expected);
    const auto streams = makeStreams({ videoA, videoB, videoC, videoD });
    LoFiPlayerControllerRig rig(streams);
    rig.controller->activate();
    rig.controller->selectTrack(selected, false);
    // The bag holds indexes into the old list. After an edit they could mean other streams or
    // none, so reconciling has to empty it.
    rig.controller->nav().setShuffleBag({ 0, 1 });
    std::vector<Stream> edited;
    for (const int index : kept)
        edited.push_back(streams[index]);

    const auto storedBefore = defaults().string(LoFiPlayerController::lastSelectedIDKey);
    const bool stillThere = std::ranges::find(edited, streams[selected]) != edited.end();
    // The edited list is stored first, because reconcileSelection() works out the new index from
    // the current list.
    rig.controller->storeStreams(edited);
    rig.controller->reconcileSelection();

    QCOMPARE(rig.transport->trackCount(), int(edited.size()));
    QVERIFY(rig.controller->nav().shuffleBag().empty());
    if (expected < 0) {
        QCOMPARE(rig.controller->currentIndex(), 0);
        QCOMPARE(rig.controller->currentStreamId(), std::nullopt);
        return;
    }
    QCOMPARE(rig.controller->currentIndex(), expected);
    QCOMPARE(rig.controller->currentStreamId(), edited[expected].id);
    // A selection that is still there is stored by the index change, not here.
    QCOMPARE(defaults().string(LoFiPlayerController::lastSelectedIDKey),
        stillThere ? storedBefore : idText(edited[expected]));
}

// Follows play and pause from the transport down to the page's commands, and records which of them
// are reported as user actions.
void tst_LoFiPlayerController::transportCommands()
{
    LoFiPlayerControllerRig rig(makeStreams({ videoA, videoB }));
    QStringList heard;
    rig.transport->onUserPlayPause = [&](bool play, const QString &source) {
        heard << QStringLiteral("%1 %2").arg(play ? "play" : "pause", source);
    };
    // Both are set before activation, so the controller has to pick up the state it finds and not
    // wait for a change.
    rig.transport->setMuted(true);
    rig.transport->setPageVisible(true);
    rig.controller->activate();
    // The page was on screen already: the first use ran with the activation.
    QVERIFY(rig.controller->didActivate());
    QCOMPARE(rig.library->probes, 1);
    QVERIFY(rig.player().desiredMuted());
    rig.transport->setMuted(false);
    QVERIFY(!rig.player().desiredMuted());

    rig.transport->play();
    QVERIFY(rig.controller->intendedPlaying());
    QVERIFY(rig.transport->isPlaying());
    QVERIFY(rig.host()); // the first play builds the page, with the video to play
    // The new page can't take commands yet, so the play is remembered and becomes ytPlay() when
    // the page reports ready.
    QVERIFY(rig.player().pendingPlayAfterReady());
    rig.ready();
    QVERIFY(rig.scripts().contains(QStringLiteral("ytPlay()")));

    rig.host()->clearCommands();
    rig.transport->pause();
    QCOMPARE(rig.scripts(), QStringList { QStringLiteral("ytPause()") });
    QVERIFY(!rig.controller->intendedPlaying());
    QVERIFY(!rig.transport->isPlaying());

    // A toggle is reported with the source "header", and the tap on the video surface below with
    // "video". The play() and pause() calls before them leave no entry in `heard`.
    rig.transport->togglePlayPause();
    QVERIFY(rig.controller->intendedPlaying());
    rig.player().onSurfaceTap();
    QVERIFY(!rig.controller->intendedPlaying());
    // Play and pause through the transport's own operations are the
    // application's; only the toggles are user actions it hears of.
    QCOMPARE(heard, (QStringList { "play header", "pause video" }));
}

// The media keys follow the player's web view through its whole life: none before the first play,
// the page once built, none after an idle release, and the new page after the next play. Otherwise
// they would go on addressing a view the player has given up.
void tst_LoFiPlayerController::pagesGetTheMediaKeys()
{
    LoFiPlayerControllerRig rig(makeStreams({ videoA }));
    rig.controller->activate();
    QCOMPARE(rig.controller->mediaKeys().activeWebView(), nullptr);
    rig.transport->play();
    QVERIFY(rig.player().webView());
    QCOMPARE(rig.controller->mediaKeys().activeWebView(), rig.player().webView());

    rig.ready();
    rig.controller->pausePlayback();
    rig.controller->releaseIdleWebView();
    QCOMPARE(rig.controller->mediaKeys().activeWebView(), nullptr);
    rig.transport->play();
    QVERIFY(rig.player().webView());
    QCOMPARE(rig.controller->mediaKeys().activeWebView(), rig.player().webView());
}

void tst_LoFiPlayerController::videoMenuOnTheShield()
{
    LoFiPlayerControllerRig rig(makeStreams({ videoA, videoB }));
    // The menu appears with activation; before that the shield has none.
    QCOMPARE(rig.player().lockShieldMenu(), nullptr);
    rig.activateWithPage();
    QMenu *menu = rig.player().lockShieldMenu();
    QVERIFY(menu);
    const auto actions = menu->actions();
    // Found by its shortcut and not by its text, which depends on the language.
    const auto next = std::ranges::find_if(actions,
        [](const QAction *action) { return action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_Right); });
    QVERIFY(next != actions.end());
    (*next)->trigger();
    QCOMPARE(rig.controller->currentIndex(), 1);
    // Skipping from the menu counts as a choice by the user, unlike a skip at the end of a video.
    QVERIFY(defaults().boolValue(LoFiPlayerController::userPickedTrackKey));
}

void tst_LoFiPlayerController::neighbourThumbnails()
{
    LoFiPlayerControllerRig rig(makeStreams({ videoA, videoB, videoC }));
    rig.controller->activate();
    rig.controller->prefetchNeighbourThumbnails();
    QVERIFY(rig.library->prefetched.empty()); // not before the first use

    rig.controller->activatePageIfNeeded();
    // At index 0 the selected and the loaded video are both the first one, so it is listed once,
    // followed by the next. The last stream, its neighbour by wrap-around, is not asked for.
    QCOMPARE(rig.library->prefetched.back(), (QStringList { videoA, videoB }));
    // The selection moved without a load: the loaded video comes second.
    rig.controller->setCurrentIndex(1);
    // The selected video comes first, then the loaded one, then the next. The loaded video is also
    // the previous neighbour here and still appears once.
    rig.controller->prefetchNeighbourThumbnails();
    QCOMPARE(rig.library->prefetched.back(), (QStringList { videoB, videoA, videoC }));
}

void tst_LoFiPlayerController::mirrorFollowsThePageAfterTheSettleTime()
{
    LoFiPlayerControllerRig rig(makeStreams({ videoA, videoB }));
    rig.activateWithPage();
    rig.controller->selectTrack(1, true);
    QVERIFY(rig.controller->intendedPlaying());

    // Right after a load the page is not playing yet. Taken at face value, this report would
    // cancel the play just asked for, so it is ignored until the settle time has passed.
    rig.controller->mirrorPageIsPlaying(false);
    QVERIFY(rig.controller->intendedPlaying());

    rig.clock->advance(LoFiPlayerController::mirrorSettleDelay);
    rig.controller->mirrorPageIsPlaying(false);
    QVERIFY(!rig.controller->intendedPlaying());
    // Remembers that the page and not the user ended playback; the veto below depends on this
    // difference.
    QVERIFY(rig.controller->intentClearedByMirror());
    // The mirror writes only the intent.
    QVERIFY(rig.transport->isPlaying());
    // A start inside the page after the page paused itself is not vetoed...
    QCOMPARE(rig.player().ownPlayVeto(), std::nullopt);
    // ... after the user paused it is.
    rig.controller->pausePlayback();
    QVERIFY(!rig.controller->intentClearedByMirror());
    QVERIFY(rig.player().ownPlayVeto().has_value());
}

void tst_LoFiPlayerController::navigationKeepsTheIntent()
{
    LoFiPlayerControllerRig rig(makeStreams({ videoA, videoB, videoC }));
    rig.activateWithPage();
    rig.host()->clearCommands();

    // The argument says whether the user asked: true stores the user-picked flag. Nothing was
    // playing, so the load carries false for autoplay; after startPlayback() below, the same kind
    // of move carries true.
    QVERIFY(rig.controller->next(true));
    QCOMPARE(rig.controller->currentIndex(), 1);
    QVERIFY(!rig.controller->intendedPlaying());
    QCOMPARE(rig.scripts(), QStringList { QStringLiteral("ytLoad(\"bbbbbbbbbbb\",false)") });
    QVERIFY(defaults().boolValue(LoFiPlayerController::userPickedTrackKey));

    rig.controller->startPlayback();
    rig.host()->clearCommands();
    QVERIFY(rig.controller->prev(false));
    QCOMPARE(rig.controller->currentIndex(), 0);
    QVERIFY(rig.controller->intendedPlaying());
    QVERIFY(rig.transport->isPlaying());
    QCOMPARE(rig.scripts(), QStringList { QStringLiteral("ytLoad(\"aaaaaaaaaaa\",true)") });

    // The end of a playing video moves on without counting as a user pick.
    defaults().removeObject(LoFiPlayerController::userPickedTrackKey);
    rig.player().onEnded();
    QCOMPARE(rig.controller->currentIndex(), 1);
    QVERIFY(rig.controller->intendedPlaying());
    QVERIFY(!defaults().contains(LoFiPlayerController::userPickedTrackKey));
    // With the intent gone, the end of a video no longer moves on, so the index stays at 1.
    rig.controller->pausePlayback();
    rig.player().onEnded();
    QCOMPARE(rig.controller->currentIndex(), 1);
}

// Navigation moves inside the playable pool, not the whole list. With streams 1 and 3 pinned and
// the favourites filter on, next goes from 0 to 1, and prev wraps from 1 to 3.
void tst_LoFiPlayerController::navigationOverThePool()
{
    LoFiPlayerControllerRig rig(makeStreams({ videoA, videoB, videoC, videoD }, { 1, 3 }));
    rig.controller->activate();
    rig.filter = QStringLiteral("favorites");
    QCOMPARE(rig.controller->playablePool(), (std::vector { 1, 3 }));
    rig.controller->next(true);
    QCOMPARE(rig.controller->currentIndex(), 1);
    // A move by the user counts as the first use, even though the page was never shown.
    QVERIFY(rig.controller->didActivate());
    rig.controller->prev(true);
    QCOMPARE(rig.controller->currentIndex(), 3);
    // The random source always answers 0: the bag's first playable entry.
    rig.controller->dice(true);
    QCOMPARE(rig.controller->currentIndex(), 1);
    rig.controller->dice(true);
    QCOMPARE(rig.controller->currentIndex(), 3);

    // A filter value the controller does not know gives the whole list, not an empty pool.
    rig.filter = QStringLiteral("anything else");
    QCOMPARE(rig.controller->playablePool(), (std::vector { 0, 1, 2, 3 }));

    // With no pinned stream the favourites pool is empty. The calls still return true, so the
    // result doesn't mean that the track changed; the index stays 0.
    LoFiPlayerControllerRig unpinned(makeStreams({ videoA, videoB }));
    unpinned.controller->activate();
    unpinned.filter = QStringLiteral("favorites");
    QVERIFY(unpinned.controller->next(true));
    QVERIFY(unpinned.controller->dice(true));
    QCOMPARE(unpinned.controller->currentIndex(), 0);

    // An empty list behaves the same way, and no web host is created for it.
    LoFiPlayerControllerRig empty;
    empty.controller->activate();
    QVERIFY(empty.controller->next(true));
    QVERIFY(empty.controller->prev(true));
    QVERIFY(empty.controller->dice(true));
    QCOMPARE(empty.controller->currentStreamId(), std::nullopt);
    QVERIFY(empty.hosts->empty());
}

void tst_LoFiPlayerController::autoSkip_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("skips");

    QTest::newRow("150 while playing") << 150 << true << "all" << true;
    QTest::newRow("100") << 100 << true << "all" << true;
    QTest::newRow("101") << 101 << true << "all" << true;
    // A paused player moves on as well, but the test expects the new track to stay paused.
    QTest::newRow("150 while paused") << 150 << false << "all" << true;
    QTest::newRow("5 only pauses") << 5 << true << "all" << false;
    QTest::newRow("153 only pauses") << 153 << true << "all" << false;
    // The only favourite is the failing track itself, so the pool offers nothing to skip to.
    QTest::newRow("one favourite") << 150 << true << "favorites" << false;
}

// An error pauses at once, and only some codes also schedule a skip. Since the pause clears the
// intent, the skip has to remember whether the track was playing and restore that when it moves
// on.
void tst_LoFiPlayerController::autoSkip()
{
    QFETCH(int, code);
    QFETCH(bool, playing);
    QFETCH(QString, filter);
    QFETCH(bool, skips);
    LoFiPlayerControllerRig rig(makeStreams({ videoA, videoB, videoC }, { 0 }));
    std::vector<LoFiPlayerKit::PlaybackTrouble> troubles;
    rig.transport->onPlaybackTrouble = [&](const LoFiPlayerKit::PlaybackTrouble &trouble) {
        troubles.push_back(trouble);
    };
    rig.activateWithPage();
    rig.filter = filter;
    if (playing) {
        rig.controller->startPlayback();
        rig.state(1);
    }
    rig.host()->clearCommands();

    rig.controller->handlePlayerError(code);

    QVERIFY(!rig.controller->intendedPlaying());
    QVERIFY(!rig.transport->isPlaying());
    QCOMPARE(rig.transport->lastPlaybackErrorCode(), code);
    QCOMPARE(troubles, std::vector { LoFiPlayerKit::PlaybackTrouble::playerError(code) });
    // The error sends a single pause; no load goes out before the delay has passed.
    QCOMPARE(rig.scripts(), QStringList { QStringLiteral("ytPause()") });
    QCOMPARE(rig.controller->autoSkipPending(), skips);
    QCOMPARE(rig.controller->autoSkipStreak(), skips ? 1 : 0);

    // Stops one millisecond short of the deadline to show that nothing happens early; the next
    // millisecond triggers the skip.
    rig.clock->advance(LoFiPlayerController::autoSkipDelay - 1ms);
    QCOMPARE(rig.controller->currentIndex(), 0);
    rig.clock->advance(1ms);
    QCOMPARE(rig.controller->currentIndex(), skips ? 1 : 0);
    QCOMPARE(rig.controller->intendedPlaying(), skips && playing);
    QCOMPARE(rig.transport->isPlaying(), skips && playing);
    // An automatic skip is not a user pick.
    QVERIFY(!defaults().contains(LoFiPlayerController::userPickedTrackKey));
}

// The streak limits skipping to one try for each stream in the pool, so a list of failing videos
// can't cycle forever. With three streams the errors lead to indexes 1, 2 and 0; the fourth finds
// the streak at 3 and only pauses.
void tst_LoFiPlayerController::autoSkipStopsAtThePoolSize()
{
    LoFiPlayerControllerRig rig(makeStreams({ videoA, videoB, videoC }));
    rig.activateWithPage();
    rig.controller->startPlayback();
    for (int skip = 1; skip <= 3; ++skip) {
        rig.controller->handlePlayerError(150);
        QVERIFY(rig.controller->autoSkipPending());
        rig.clock->advance(LoFiPlayerController::autoSkipDelay);
        QCOMPARE(rig.controller->autoSkipStreak(), skip);
        QCOMPARE(rig.controller->currentIndex(), skip % 3);
        QVERIFY(rig.controller->intendedPlaying());
    }
    rig.controller->handlePlayerError(150);
    QVERIFY(!rig.controller->autoSkipPending());
    QCOMPARE(rig.controller->autoSkipStreak(), 3);
    QVERIFY(!rig.controller->intendedPlaying());
}

// The list is ordered so that the two outcomes differ. The primary default at index 1 fails:
// without a user pick the skip jumps to the fallback at 3, with one it takes the plain next stream
// at 2.
void tst_LoFiPlayerController::autoSkipGoesToTheFallbackDefault()
{
    for (const bool userPicked : { false, true }) {
        LoFiPlayerControllerRig rig(makeStreams({ videoA, primary, videoB, fallback }));
        rig.activateWithPage();
        QCOMPARE(rig.controller->currentVideoId(), primary);
        if (userPicked)
            defaults().setBool(LoFiPlayerController::userPickedTrackKey, true);
        rig.controller->startPlayback();

        rig.controller->handlePlayerError(150);
        rig.clock->advance(LoFiPlayerController::autoSkipDelay);

        QCOMPARE(rig.controller->currentVideoId(), userPicked ? videoB : fallback);
        QVERIFY(rig.controller->intendedPlaying());
    }
}

// Only one skip may be pending, or two quick errors would move two tracks.
void tst_LoFiPlayerController::newErrorOrUserSkipReplacesThePendingSkip()
{
    LoFiPlayerControllerRig rig(makeStreams({ videoA, videoB, videoC, videoD }));
    rig.activateWithPage();
    rig.controller->startPlayback();
    rig.controller->handlePlayerError(150);
    rig.clock->advance(1s);
    rig.controller->handlePlayerError(101);
    // The streak counts errors that schedule a skip, so it is already 2 although no skip has run
    // yet.
    QCOMPARE(rig.controller->autoSkipStreak(), 2);
    rig.clock->advance(1s);
    // Two seconds after the first error its skip would have run, but the second error, at one
    // second, restarted the wait. The move comes by the third second.
    QCOMPARE(rig.controller->currentIndex(), 0);
    rig.clock->advance(1s);
    QCOMPARE(rig.controller->currentIndex(), 1);
    // A long step shows that the replaced skip does not turn up later as a second move.
    rig.clock->advance(10s);
    QCOMPARE(rig.controller->currentIndex(), 1);

    rig.controller->handlePlayerError(150);
    // The user's skip acts at once, from 1 to 2, and brings back the intent the error had cleared.
    // It also cancels the waiting skip, which would otherwise go on to 3.
    rig.controller->skipFailedTrack(true);
    QCOMPARE(rig.controller->currentIndex(), 2);
    QVERIFY(rig.controller->intendedPlaying());
    rig.clock->advance(10s);
    QCOMPARE(rig.controller->currentIndex(), 2);
}

void tst_LoFiPlayerController::clearedErrorOnlyCancels()
{
    LoFiPlayerControllerRig rig(makeStreams({ videoA, videoB }));
    rig.activateWithPage();
    rig.controller->handlePlayerError(150);
    int troubles = 0;
    // Attached after the first error, so the counter sees only what the cleared error reports.
    rig.transport->onPlaybackTrouble = [&](const LoFiPlayerKit::PlaybackTrouble &) { ++troubles; };
    rig.controller->startPlayback();

    // No error code means the trouble is over: the pending skip is cancelled, while playback and
    // the last recorded code stay as they are.
    rig.controller->handlePlayerError(std::nullopt);

    QVERIFY(!rig.controller->autoSkipPending());
    QCOMPARE(troubles, 0);
    QVERIFY(rig.controller->intendedPlaying());
    QCOMPARE(rig.transport->lastPlaybackErrorCode(), 150);
}

void tst_LoFiPlayerController::intentReturnsWithTheNetwork()
{
    LoFiPlayerControllerRig rig(makeStreams({ videoA, videoB }));
    rig.activateWithPage();
    rig.controller->startPlayback();
    // The connection dropped while the page loaded again: it is not ready.
    rig.player().loadPage(videoA, true, 0);
    rig.settle();
    const auto loads = rig.host()->loads().size();
    // A page that is not ready can't be told to play, so the intent is applied by loading it
    // again, and the play waits for the ready message.
    rig.controller->applyIntent();
    QCOMPARE(rig.host()->loads().size(), loads + 1);
    QVERIFY(rig.player().pendingPlayAfterReady());

    rig.ready();
    rig.host()->clearCommands();
    // A ready page needs only the play command, not another load. Without the intent, as below,
    // nothing is sent at all.
    rig.controller->applyIntent();
    QCOMPARE(rig.scripts(), QStringList { QStringLiteral("ytPlay()") });

    rig.controller->pausePlayback();
    rig.host()->clearCommands();
    rig.controller->applyIntent();
    QVERIFY(rig.scripts().isEmpty());
}

void tst_LoFiPlayerController::idleReleaseAndRebuild()
{
    // Before the first use nothing is armed.
    LoFiPlayerControllerRig unused(makeStreams({ videoA }));
    unused.controller->activate();
    unused.player().ensureWebView();
    // Runs work that is already due, so a release armed by building the page would show up here.
    unused.clock->advance(0ms);
    QVERIFY(!unused.controller->idleReleasePending());

    LoFiPlayerControllerRig rig(makeStreams({ videoA, videoB }));
    rig.activateWithPage();
    QVERIFY(rig.transport->isActivated());
    rig.controller->startPlayback();
    rig.state(1);
    // Gets past the settle time; before that the mirror would ignore the pause report and arm
    // nothing.
    rig.clock->advance(LoFiPlayerController::mirrorSettleDelay);
    rig.controller->pausePlayback();
    rig.state(2);
    rig.controller->mirrorPageIsPlaying(false);
    QVERIFY(rig.controller->idleReleasePending());

    // The release is due after 600 seconds: the page survives 599 and goes with the next one. If
    // the call in between restarted the wait, the page would live until 1199.
    rig.clock->advance(599s);
    QVERIFY(rig.player().webView());
    // Later idle reports leave the first deadline standing.
    rig.controller->scheduleIdleRelease();
    rig.clock->advance(1s);
    QVERIFY(!rig.player().webView());
    // The released page's video is kept as the deferred one, so the next play can build a page
    // with the same video.
    QCOMPARE(rig.player().deferredVideoId(), videoA);

    rig.controller->startPlayback();
    // One host again: the released one has left the registry, and the new one was loaded a single
    // time.
    QCOMPARE(rig.hosts->size(), size_t(1));
    QCOMPARE(rig.host()->loads().size(), size_t(1));
    QVERIFY(rig.host()->loads().front().html.contains(videoA));
    QVERIFY(rig.player().pendingPlayAfterReady());
}

void tst_LoFiPlayerController::busyPlayerIsNotReleased()
{
    LoFiPlayerControllerRig rig(makeStreams({ videoA }));
    rig.activateWithPage();
    rig.controller->startPlayback();
    rig.state(1);
    rig.controller->mirrorPageIsPlaying(true);
    QVERIFY(!rig.controller->idleReleasePending());
    // Far beyond the idle time, so a release armed during playback would have run by now.
    rig.clock->advance(std::chrono::hours(3));
    QVERIFY(rig.player().webView());

    // A play waiting for the page keeps it too.
    rig.controller->pausePlayback();
    rig.state(2);
    // Stands for a play that waits for the page. Releasing the page now would lose that play, so
    // the idle report arms nothing.
    rig.player().pendingPlayAfterReady = true;
    rig.controller->mirrorPageIsPlaying(false);
    QVERIFY(!rig.controller->idleReleasePending());
}

void tst_LoFiPlayerController::mediaKeys_data()
{
    QTest::addColumn<bool>("playing");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("playingAfter");
    QTest::addColumn<int>("indexAfter");
    QTest::addColumn<QString>("reported"); // the user play or pause the application hears of

    QTest::newRow("toggle while playing") << true << "toggle" << false << 0 << "pause mediaKey";
    QTest::newRow("toggle while paused") << false << "toggle" << true << 0 << "play mediaKey";
    QTest::newRow("play") << false << "play" << true << 0 << "play mediaKey";
    QTest::newRow("pause") << true << "pause" << false << 0 << "pause mediaKey";
    // Changing track keeps the play state and is not reported as a play or pause by the user.
    QTest::newRow("next") << true << "next" << true << 1 << "";
    // Going back from index 0 wraps to the last stream, 2, and the player stays paused.
    QTest::newRow("prev") << false << "prev" << false << 2 << "";
    // An unknown command changes nothing and is not reported.
    QTest::newRow("unknown") << true << "seek" << true << 0 << "";
}

void tst_LoFiPlayerController::mediaKeys()
{
    QFETCH(bool, playing);
    QFETCH(QString, command);
    QFETCH(bool, playingAfter);
    QFETCH(int, indexAfter);
    QFETCH(QString, reported);
    LoFiPlayerControllerRig rig(makeStreams({ videoA, videoB, videoC }));
    QStringList heard;
    rig.transport->onUserPlayPause = [&](bool play, const QString &source) {
        heard << QStringLiteral("%1 %2").arg(play ? "play" : "pause", source);
    };
    rig.activateWithPage();
    if (playing)
        rig.controller->startPlayback();

    // Enters where a command from the system's media keys arrives. With no report heard, the
    // joined text is empty, as in the rows without a play or pause.
    rig.controller->mediaKeys().onNativeCommand(command);

    QCOMPARE(rig.controller->intendedPlaying(), playingAfter);
    QCOMPARE(rig.controller->currentIndex(), indexAfter);
    QCOMPARE(heard.join(','), reported);
}

void tst_LoFiPlayerController::playlistOperations()
{
    const auto streams = makeStreams({ videoA, videoB, videoC });
    LoFiPlayerControllerRig rig(streams);
    QStringList heard;
    rig.transport->onUserPlayPause = [&](bool play, const QString &source) {
        heard << QStringLiteral("%1 %2").arg(play ? "play" : "pause", source);
    };
    rig.controller->activate();

    // Selecting counts as a user pick and as the first use, but it does not start playback.
    rig.controller->selectStream(streams[1]);
    QCOMPARE(rig.controller->currentIndex(), 1);
    QVERIFY(!rig.controller->intendedPlaying());
    QVERIFY(rig.controller->didActivate());
    QVERIFY(defaults().boolValue(LoFiPlayerController::userPickedTrackKey));

    rig.controller->playFromPlaylist(streams[2]);
    QCOMPARE(rig.controller->currentIndex(), 2);
    QVERIFY(rig.controller->intendedPlaying());
    QVERIFY(rig.transport->isPlaying());
    // Looks at both places because the video may still be waiting for its page or already be
    // loaded.
    QCOMPARE(rig.player().deferredVideoId().value_or(rig.player().currentVideoId().value_or("")), videoC);
    rig.ready();
    // Playing the selected stream again loads it again with autoplay.
    rig.host()->clearCommands();
    rig.controller->playStream(streams[2]);
    // The page already holds this video, so the single command is a play, with no ytLoad.
    QCOMPARE(rig.scripts(), QStringList { QStringLiteral("ytPlay()") });

    rig.controller->togglePlayFromPlaylist();
    QVERIFY(!rig.controller->intendedPlaying());
    rig.controller->togglePlayFromPlaylist();
    QVERIFY(rig.controller->intendedPlaying());
    // The two play calls and the two toggles each report once; selectStream() reports nothing.
    QCOMPARE(heard, (QStringList { "play playlist", "play playlist", "pause playlist", "play playlist" }));

    Stream gone = streams[0];
    // Streams are found by id, so this copy with the same video and title counts as unknown.
    // Neither call moves the index.
    gone.id = QUuid::createUuid();
    rig.controller->selectStream(gone);
    rig.controller->playStream(gone);
    QCOMPARE(rig.controller->currentIndex(), 2);

    // Saving looks up the names still missing.
    rig.library->lookups.clear();
    rig.controller->setChannelNames({ { videoA, QStringLiteral("A") } });
    rig.controller->persistStreams();
    QCOMPARE(rig.library->stored, streams);
    QCOMPARE(rig.library->lookups.size(), size_t(1));
    // The first stream's name is known, so only the other two are looked up.
    QCOMPARE(rig.library->lookups[0].streams, (std::vector { streams[1], streams[2] }));
}

// Selecting nothing and selecting an id that is not in the list have the same result: the page is
// paused and the selection cleared, so no video plays on without a selected stream.
void tst_LoFiPlayerController::clearingTheSelectionPauses()
{
    const auto streams = makeStreams({ videoA, videoB, videoC });
    for (const auto &target : { std::optional<QUuid>(), std::optional(QUuid::createUuid()) }) {
        LoFiPlayerControllerRig rig(streams);
        rig.activateWithPage();
        rig.controller->selectTrack(2, true);
        rig.host()->clearCommands();

        rig.controller->select(target);

        QCOMPARE(rig.scripts(), QStringList { QStringLiteral("ytPause()") });
        QVERIFY(!rig.controller->intendedPlaying());
        QVERIFY(!rig.transport->isPlaying());
        QCOMPARE(rig.controller->currentStreamId(), std::nullopt);
        QCOMPARE(rig.controller->currentVideoId(), std::nullopt);
        QCOMPARE(rig.controller->currentIndex(), 0);
    }
    LoFiPlayerControllerRig rig(streams);
    rig.controller->activate();
    // The stream passed in ends up as the selected one, here at index 1.
    rig.controller->currentStreamDeleted(streams[1]);
    QCOMPARE(rig.controller->currentIndex(), 1);
}

void tst_LoFiPlayerController::favoriteToggle()
{
    LoFiPlayerControllerRig rig(makeStreams({ videoA, videoB }));
    // Before activation there is no current stream, so the result is empty and nothing is toggled.
    QVERIFY(!rig.transport->toggleCurrentFavorite(QStringLiteral("shortcut")));
    rig.controller->activate();
    rig.controller->selectTrack(1, false);

    const auto toggle = rig.transport->toggleCurrentFavorite(QStringLiteral("shortcut"));
    // The result carries the video and its new state. The same change must reach the controller's
    // list, the stored list and the transport.
    QCOMPARE(toggle, (LoFiPlayerKit::LoFiTransport::FavoriteToggle { videoB, true }));
    QVERIFY(rig.controller->streams()[1].pinned);
    QVERIFY(rig.library->stored[1].pinned);
    QVERIFY(rig.transport->isCurrentFavorite());
    QCOMPARE(rig.transport->toggleCurrentFavorite(QStringLiteral("menu"))->isFavorite, false);
    QVERIFY(!rig.transport->isCurrentFavorite());

    LoFiPlayerControllerRig empty;
    empty.controller->activate();
    QCOMPARE(empty.transport->toggleCurrentFavorite(QString()), std::nullopt);
}

void tst_LoFiPlayerController::seeking()
{
    LoFiPlayerControllerRig rig(makeStreams({ videoA }));
    rig.controller->activate();
    // No page has been built yet, so there is nothing to seek in and the call returns false.
    QVERIFY(!rig.transport->seek(15));
    rig.activateWithPage();
    rig.host()->clearCommands();
    QVERIFY(rig.transport->seek(-15));
    QVERIFY(rig.transport->seekToStart());
    QCOMPARE(rig.scripts(), (QStringList { "ytSeekBy(-15.0)", "ytSeekTo(0)" }));

    // The page reports a live stream. From here both seeks are refused, and no command reaches the
    // page.
    rig.post({ { "type", "state" }, { "value", 1 }, { "vol", 50 }, { "muted", 0 }, { "t", 0 }, { "vid", videoA },
        { "live", 1 }, { "cur", videoA } });
    rig.host()->clearCommands();
    QVERIFY(!rig.transport->seek(15));
    QVERIFY(!rig.transport->seekToStart());
    QVERIFY(rig.scripts().isEmpty());
}

void tst_LoFiPlayerController::channelNames()
{
    const auto streams = makeStreams({ videoA, videoB });
    LoFiPlayerControllerRig rig(streams);
    rig.library->storedNames = { { videoA, QStringLiteral("Known") } };
    rig.controller->activate();
    QCOMPARE(rig.controller->channelNames(), rig.library->storedNames);
    // Stored names are read at activation, but the lookup of missing ones waits for the first use.
    QVERIFY(rig.library->lookups.empty());

    rig.controller->activatePageIfNeeded();
    // The second call must do nothing: the first use runs one lookup and one probe.
    rig.controller->activatePageIfNeeded();
    QCOMPARE(rig.library->lookups.size(), size_t(1));
    QCOMPARE(rig.library->lookups[0].streams, streams);
    QCOMPARE(rig.library->lookups[0].known, rig.library->storedNames);
    QCOMPARE(rig.library->probes, 1);

    rig.library->lookups[0].completion({ { videoA, QStringLiteral("Known") }, { videoB, QStringLiteral("Ünïcode \"B\"") } });
    QCOMPARE(rig.controller->channelNames().at(videoB), QStringLiteral("Ünïcode \"B\""));
    // Stored as UTF-8 JSON with the keys in order: the quotes are escaped, while the accented
    // letters stay as they are.
    const QByteArray stored = QStringLiteral("{\"aaaaaaaaaaa\":\"Known\",\"bbbbbbbbbbb\":\"Ünïcode \\\"B\\\"\"}").toUtf8();
    QCOMPARE(defaults().data(LoFiPlayerKit::StreamsStore::channelNamesKey), stored);
}

void tst_LoFiPlayerController::openInBrowser_data()
{
    QTest::addColumn<QString>("videoId");
    QTest::addColumn<bool>("opens");
    QTest::newRow("valid") << videoB << true;
    // This id would otherwise add a parameter of its own to the watch address.
    QTest::newRow("with a list") << QStringLiteral("bbbbbbbbbbb&list=x") << false;
    // Exactly 11 characters long, like a valid id, so a check of the length alone would let it
    // through.
    QTest::newRow("a path") << QStringLiteral("../bbbbbbbb") << false;
    QTest::newRow("none") << QString() << false;
}

void tst_LoFiPlayerController::openInBrowser()
{
    QFETCH(QString, videoId);
    QFETCH(bool, opens);
    LoFiPlayerControllerRig rig;
    // Set directly, without activation, because opening the browser depends only on this value.
    if (!videoId.isEmpty())
        rig.controller->currentVideoId = videoId;
    rig.controller->openCurrentInBrowser();
    QCOMPARE(rig.library->opened.size(), size_t(opens ? 1 : 0));
    if (opens) {
        const QUrl url = rig.library->opened.front();
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        QCOMPARE(url.path(), QStringLiteral("/watch"));
        QCOMPARE(QUrlQuery(url).queryItemValue("v"), videoB);
    }
}

void tst_LoFiPlayerController::playerVolume_data()
{
    QTest::addColumn<double>("setting");
    QTest::addColumn<int>("volume");
    // The fraction is cut off, not rounded, which would give 38.
    QTest::newRow("fraction") << 37.9 << 37;
    QTest::newRow("whole") << 100.0 << 100;
    QTest::newRow("above") << 250.0 << 100;
    QTest::newRow("below") << -3.5 << 0;
    QTest::newRow("not a number") << std::nan("") << 50;
    // Values that are not finite are caught before the range is applied; otherwise minus infinity
    // would become 0 and not 50.
    QTest::newRow("infinite") << -std::numeric_limits<double>::infinity() << 50;
}

void tst_LoFiPlayerController::playerVolume()
{
    QFETCH(double, setting);
    QFETCH(int, volume);
    QCOMPARE(LoFiPlayerController::playerVolume(setting), volume);
    LoFiPlayerControllerRig rig(makeStreams({ videoA }));
    // Set before activation, which has to pass the converted value on to the player.
    rig.volume = setting;
    rig.controller->activate();
    QCOMPARE(rig.player().desiredVolume(), volume);
}

// The menu test creates a QMenu, which needs the full widget application this macro sets up.
QTEST_MAIN(tst_LoFiPlayerController)
#include "tst_LoFiPlayerController.moc"
