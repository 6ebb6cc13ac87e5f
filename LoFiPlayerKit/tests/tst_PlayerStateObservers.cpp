/*
 * Exercises the link between a player page and its controller: changes of author, readiness,
 * playing state, stream list, index and filter have to reach the channel names, media keys,
 * shuffle bag and volume. A rig supplies the controller with a player, library and clock, and
 * records the scripts sent to the page and the prefetches asked for. Where a test counts those, it
 * clears the record first, so the count belongs to the change under test. The observers act on
 * changes made while they exist, and a new filter is reported to them through filterChanged.
 */
#include "LoFiPlayerControllerRig.h"

#include "LoFiPlayerKit/Player/PlayerStateObservers.h"
#include "LoFiPlayerKit/StreamsStore.h"

#include <QStandardPaths>
#include <QTest>

#include <cmath>
#include <limits>

using namespace LoFiTest;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using LoFiPlayerKit::ChannelNames;
using LoFiPlayerKit::LoFiPlayerController;
using LoFiPlayerKit::PlayerStateObservers;
using LoFiPlayerKit::StreamsStore;

namespace {

// The observers of the page as it comes on screen, reading the rig's settings.
std::unique_ptr<PlayerStateObservers> observe(LoFiPlayerControllerRig &rig)
{
    // Both callbacks hold the rig by reference and read it when called, so later writes to
    // rig.volume and rig.filter are seen. The rig has to outlive the observers; declaring it first
    // ensures that, as locals are destroyed in reverse order.
    return std::make_unique<PlayerStateObservers>(
        rig.controller, [&rig] { return rig.volume; }, [&rig] { return rig.filter; });
}

// The commands of one page function sent since the last clear.
QStringList pageCalls(const LoFiPlayerControllerRig &rig, const QString &function)
{
    // The bracket keeps a longer function name with the same start from matching.
    // QStringList::filter looks for a substring, so a match may stand anywhere in the script.
    return rig.scripts().filter(function + u'(');
}

std::optional<QByteArray> storedNames()
{
    // Returns the raw bytes, so a test can check the stored JSON itself and tell nothing stored
    // (nullopt) from an empty record.
    return LoFiPlayerKit::lofiDefaults().data(StreamsStore::channelNamesKey);
}

} // namespace

class tst_PlayerStateObservers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void authorReachesNamesAndNowPlaying();
    void authorWithoutCurrentStream_data();
    void authorWithoutCurrentStream();
    void listChangeRefindsSelection();
    void filterSwitchEmptiesShuffleBag();
    void readyHandsOverVolume_data();
    void readyHandsOverVolume();
    void pageIsPlayingReachesMirror();
    void handlersRunOnlyWhileShown();
};

void tst_PlayerStateObservers::initTestCase()
{
    // Qt Test runs this slot before the tests, so QStandardPaths yields its test locations before
    // the first rig is built.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_PlayerStateObservers::authorReachesNamesAndNowPlaying()
{
    LoFiPlayerControllerRig rig(makeStreams({ videoA, videoB, videoC }));
    // A name stored earlier for another video shows whether the new name is added to the record or
    // replaces it.
    rig.library->storedNames = { { videoC, QStringLiteral("Channel C") } };
    rig.controller->activate();
    const auto observers = observe(rig);
    // The page that becomes ready gets the media keys' record.
    rig.player().ensureWebView();
    rig.ready();
    QCOMPARE(rig.controller->mediaKeys().activeWebView(), rig.player().webView());
    const QString videoBefore = rig.controller->mediaKeys().currentVideoId;
    // Drops the scripts sent while the page became ready, so the count below belongs to the author
    // change.
    rig.host()->clearCommands();

    rig.player().author = QStringLiteral("Channel A");

    const ChannelNames names { { videoA, QStringLiteral("Channel A") },
        { videoC, QStringLiteral("Channel C") } };
    QCOMPARE(rig.controller->channelNames(), names);
    // The record is compact JSON keyed by video id, in key order. videoB has no entry, as no
    // author was reported while it was current.
    QCOMPARE(storedNames(), QByteArray(R"({"aaaaaaaaaaa":"Channel A","ccccccccccc":"Channel C"})"));
    QCOMPARE(StreamsStore::loadChannelNames(), names);
    const auto &mediaKeys = rig.controller->mediaKeys();
    QCOMPARE(mediaKeys.currentTitle, QStringLiteral("Stream 1"));
    QCOMPARE(mediaKeys.currentArtist, QStringLiteral("Channel A"));
    QCOMPARE(mediaKeys.currentVideoId, videoBefore);
    const QStringList pushes = pageCalls(rig, QStringLiteral("lofiSetNowPlaying"));
    // One author change makes one push, with the title first and the artist second.
    QCOMPARE(pushes.size(), 1);
    QVERIFY(pushes[0].contains(uR"("Stream 1","Channel A")"_s));

    // The next stream is from the same channel: the author does not change.
    rig.controller->setCurrentIndex(1);
    // videoB stays without a name: a new index by itself must not file the author left over from
    // the stream before under the new video.
    QCOMPARE(rig.controller->channelNames(), names);
    QCOMPARE(StreamsStore::loadChannelNames(), names);
}

void tst_PlayerStateObservers::authorWithoutCurrentStream_data()
{
    QTest::addColumn<QStringList>("videos");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    const QStringList abc { videoA, videoB, videoC };
    QTest::newRow("empty list") << QStringList() << 0 << QString() << QStringLiteral("Channel");
    QTest::newRow("index past the end") << abc << 3 << QString() << QStringLiteral("Channel");
    // This row goes from a name to an empty one and the others from empty to a name, so that the
    // last assignment in the test is a real change.
    QTest::newRow("empty author") << abc << 0 << QStringLiteral("Channel") << QString();
}

void tst_PlayerStateObservers::authorWithoutCurrentStream()
{
    QFETCH(QStringList, videos);
    QFETCH(int, index);
    QFETCH(QString, before);
    QFETCH(QString, after);
    LoFiPlayerControllerRig rig(makeStreams(videos));
    rig.controller->activate();
    rig.controller->setCurrentIndex(index);
    // Set before the observers exist, so they are not told of it; the assignment after them is the
    // change under test.
    rig.player().author = before;
    const auto observers = observe(rig);

    rig.player().author = after;

    QVERIFY(rig.controller->channelNames().empty());
    // Nothing may be written, not even an empty record.
    QCOMPARE(storedNames(), std::nullopt);
    QCOMPARE(rig.controller->mediaKeys().currentTitle, QString());
    QCOMPARE(rig.controller->mediaKeys().currentArtist, QString());
}

void tst_PlayerStateObservers::listChangeRefindsSelection()
{
    LoFiPlayerControllerRig rig(makeStreams({ videoA, videoB, videoC }));
    rig.controller->activate();
    rig.controller->activatePageIfNeeded();
    rig.controller->selectTrack(1, false);
    // The bag holds list positions. Once the first stream is gone, position 0 is videoB and
    // position 2 is past the end, so the old bag has to be dropped.
    rig.controller->nav().setShuffleBag({ 0, 2 });
    const auto observers = observe(rig);
    rig.library->prefetched.clear();

    // The stream before the selected one is deleted.
    auto streams = rig.controller->streams();
    streams.erase(streams.begin());
    rig.controller->storeStreams(streams);

    // videoB moves from position 1 to 0: the index changes so that the selection can stay with the
    // same stream.
    QCOMPARE(rig.controller->currentIndex(), 0);
    QCOMPARE(rig.controller->currentStreamId(), streams[0].id);
    QVERIFY(rig.controller->nav().shuffleBag().empty());
    // The new index reached the controller once.
    QCOMPARE(LoFiPlayerKit::lofiDefaults().string(LoFiPlayerController::lastSelectedVideoIDKey), videoB);
    QCOMPARE(rig.controller->mediaKeys().currentTitle, QStringLiteral("Stream 2"));
    // A second delivery of the new index would show here as a second prefetch.
    QCOMPARE(rig.library->prefetched.size(), size_t(1));
}

void tst_PlayerStateObservers::filterSwitchEmptiesShuffleBag()
{
    LoFiPlayerControllerRig rig(makeStreams({ videoA, videoB, videoC }, { 1 }));
    rig.controller->activate();
    rig.controller->activatePageIfNeeded();
    const auto observers = observe(rig);
    rig.library->prefetched.clear();

    // The rig must not start on favorites, or the first pass would be no change. Switching in
    // either direction empties the bag and leads to one prefetch, two in total.
    for (const char16_t *filter : { u"favorites", u"all" }) {
        rig.controller->nav().setShuffleBag({ 1, 2 });
        rig.filter = QString::fromUtf16(filter);
        observers->filterChanged();
        QVERIFY(rig.controller->nav().shuffleBag().empty());
    }
    QCOMPARE(rig.library->prefetched.size(), size_t(2));

    // Told again without a new filter.
    rig.controller->nav().setShuffleBag({ 1, 2 });
    observers->filterChanged();
    // The observers compare with the filter they saw last, so a repeated report leaves both the
    // bag and the count of two as they were.
    QCOMPARE(rig.controller->nav().shuffleBag(), std::vector<int>({ 1, 2 }));
    QCOMPARE(rig.library->prefetched.size(), size_t(2));
}

void tst_PlayerStateObservers::readyHandsOverVolume_data()
{
    QTest::addColumn<bool>("ready");
    QTest::addColumn<bool>("withWebView");
    QTest::addColumn<double>("setting");
    QTest::addColumn<int>("volume"); // 80: left as it was
    const double infinity = std::numeric_limits<double>::infinity();
    // The fraction is cut off, not rounded: 37.9 gives 37.
    QTest::newRow("truncated") << true << true << 37.9 << 37;
    // NaN and infinity give the fallback 50. Clamping alone would turn minus infinity into 0.
    QTest::newRow("not a number") << true << true << std::nan("") << 50;
    QTest::newRow("infinite") << true << true << -infinity << 50;
    QTest::newRow("above the range") << true << true << 250.0 << 100;
    QTest::newRow("below the range") << true << true << -3.0 << 0;
    QTest::newRow("no web view") << true << false << 37.9 << 37;
    QTest::newRow("not ready") << false << true << 37.9 << 80;
}

void tst_PlayerStateObservers::readyHandsOverVolume()
{
    QFETCH(bool, ready);
    QFETCH(bool, withWebView);
    QFETCH(double, setting);
    QFETCH(int, volume);
    LoFiPlayerControllerRig rig(makeStreams({ videoA, videoB }));
    rig.controller->activate();
    if (withWebView)
        rig.player().ensureWebView();
    // The controller hands every new page to the media keys; taken back here
    // so that only the observers' hand-over shows.
    rig.controller->mediaKeys().attach(nullptr);
    // The opposite value comes first, so that the assignment after observe is a real change. In
    // the last row the page goes from ready to not ready, which must leave the 80 alone.
    rig.player().isReady = !ready;
    rig.player().setVolume(80);
    rig.volume = setting;
    const auto observers = observe(rig);
    // The row without a web view may have no host to clear.
    if (rig.host())
        rig.host()->clearCommands();

    rig.player().isReady = ready;

    QCOMPARE(rig.player().desiredVolume(), volume);
    // The desired volume is kept by the player even without a web view; the script is counted
    // where a page exists to receive it.
    if (withWebView)
        QCOMPARE(pageCalls(rig, QStringLiteral("ytSetVolume")).size(), ready ? 1 : 0);
    QCOMPARE(rig.controller->mediaKeys().activeWebView(), ready ? rig.player().webView() : nullptr);
}

void tst_PlayerStateObservers::pageIsPlayingReachesMirror()
{
    LoFiPlayerControllerRig rig(makeStreams({ videoA, videoB }));
    rig.controller->activate();
    const auto observers = observe(rig);
    rig.player().ensureWebView();
    rig.ready();
    rig.host()->clearCommands();

    // Reports right after a load leave the intent alone.
    rig.player().isPlaying = true;
    // The clock has not moved since the page became ready, so this report still falls inside the
    // settle delay.
    QVERIFY(!rig.controller->intendedPlaying());
    // Back to false, so that the next true is a change once the delay has run out.
    rig.player().isPlaying = false;
    rig.clock->advance(LoFiPlayerController::mirrorSettleDelay);

    rig.player().isPlaying = true;
    QVERIFY(rig.controller->intendedPlaying());
    QVERIFY(rig.controller->mediaKeys().playing);
    // The scripts were cleared before the early reports, so a count of one also shows that those
    // pushed nothing.
    QCOMPARE(pageCalls(rig, QStringLiteral("lofiSetPlaybackState")).size(), 1);

    rig.player().isPlaying = false;
    QVERIFY(!rig.controller->intendedPlaying());
    // A stop reported by the page also leaves a mark that the mirror cleared the intent.
    QVERIFY(rig.controller->intentClearedByMirror());
    QVERIFY(!rig.controller->mediaKeys().playing);
    // Counted from the same clearing as before: one push for playing and one for stopping.
    QCOMPARE(pageCalls(rig, QStringLiteral("lofiSetPlaybackState")).size(), 2);
}

void tst_PlayerStateObservers::handlersRunOnlyWhileShown()
{
    LoFiPlayerControllerRig rig(makeStreams({ videoA, videoB, videoC }));
    rig.activateWithPage();
    // Index, bag, volume, author, playing state and filter are set before the observers exist.
    // Creating them must not act on values already there.
    rig.controller->setCurrentIndex(2);
    rig.controller->nav().setShuffleBag({ 0, 1 });
    rig.player().setVolume(80);
    rig.player().author = QStringLiteral("Channel");
    rig.player().isPlaying = true;
    rig.filter = QStringLiteral("favorites");
    rig.volume = 20;
    rig.controller->mediaKeys().attach(nullptr);
    rig.host()->clearCommands();
    rig.library->prefetched.clear();
    auto observers = observe(rig);

    // Both objects announce a change although no value differs, and the filter is reported
    // unchanged. A handler that does not compare with the old value would run here.
    rig.controller->sendObjectWillChange();
    rig.player().sendObjectWillChange();
    observers->filterChanged();

    QVERIFY(rig.controller->channelNames().empty());
    QVERIFY(rig.library->prefetched.empty());
    QCOMPARE(rig.controller->nav().shuffleBag(), std::vector<int>({ 0, 1 }));
    QVERIFY(!rig.controller->intendedPlaying());
    QCOMPARE(rig.player().desiredVolume(), 80);
    QCOMPARE(rig.controller->mediaKeys().activeWebView(), nullptr);
    QVERIFY(rig.scripts().isEmpty());

    // The page is gone.
    observers.reset();
    // Destroying the observers has to end their subscriptions. These writes are real changes,
    // which would otherwise store a name, prefetch or attach the media keys.
    rig.player().author = QStringLiteral("Another channel");
    rig.controller->setCurrentIndex(0);
    // False first, so that the true after it is a change whatever the state was.
    rig.player().isReady = false;
    rig.player().isReady = true;
    QVERIFY(rig.controller->channelNames().empty());
    QVERIFY(rig.library->prefetched.empty());
    QCOMPARE(rig.controller->mediaKeys().activeWebView(), nullptr);
}

QTEST_MAIN(tst_PlayerStateObservers)
#include "tst_PlayerStateObservers.moc"
