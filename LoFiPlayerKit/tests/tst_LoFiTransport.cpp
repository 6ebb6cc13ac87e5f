/*
 * Checks the transport as the go-between of player and controls: commands pass through to
 * installed callbacks, values notify when they change, and a spinner follows the play intent and
 * the sound. The spinner's delays run on a fake clock that the test moves by hand, so each time is
 * exact to the millisecond. Its cases are written as scripts of steps; run() plays a script,
 * listens to objectWillChange and returns the times at which the spinner turned on and off.
 */
#include "LoFiPlayerKit/LoFiTransport.h"
#include "LoFiTestEnvironment.h"

#include <QSignalSpy>
#include <QTest>

using namespace LoFiPlayerKit;
using namespace std::chrono_literals;

namespace {

// One step of a spinner script: at `at` after the start, set the play intent
// and / or the sound flag.
struct SpinnerStep
{
    // Counted from the start and not from the previous step, so the steps of a script have to be
    // in ascending order.
    std::chrono::milliseconds at;
    // An empty optional leaves the flag as it is, which differs from setting it to false.
    std::optional<bool> playing;
    std::optional<bool> sounding;
};

// Times (from the start) at which the spinner turned on and off.
struct SpinnerTimes
{
    // In milliseconds, one entry for each time the spinner appeared.
    QList<qint64> shown;
    QList<qint64> hidden;
};

} // namespace

class tst_LoFiTransport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void freshTransport();
    void commands_data();
    void commands();
    void muteAlwaysReachesThePlayer();
    void pageVisibility();
    void valuesNotifyOnlyOnChangeCallbacksAlways();
    void spinner_data();
    void spinner();
    void loadingIsIntentWithoutSound();
    void pendingStepDiesWithTheTransport();

private:
    SpinnerTimes run(
        LoFiTransport &transport, const std::vector<SpinnerStep> &steps, std::chrono::milliseconds until);

    std::shared_ptr<LoFiTest::FakeLoFiClock> m_clock;
};

void tst_LoFiTransport::init()
{
    // Runs before each test function and each data row, so times start afresh and no pending step
    // is carried over.
    m_clock = std::make_shared<LoFiTest::FakeLoFiClock>();
}

void tst_LoFiTransport::freshTransport()
{
    const LoFiTransport t(m_clock);
    // The host counts as visible from the start, unlike the page and the other flags below, which
    // begin as false.
    QVERIFY(t.hostIsVisible());
    for (bool flag : { t.isPlaying(), t.isSounding(), t.isSpinnerShown(), t.pageIsVisible(), t.isActivated(),
             t.isPlaylistPresented(), t.isCurrentFavorite(), t.isMuted(), t.isTrackNavigationLocked })
        QVERIFY(!flag);
    QCOMPARE(t.currentTrackIndex(), 0);
    QCOMPARE(t.trackCount(), 0);
    QCOMPARE(t.spinnerGeneration(), 0);
    QCOMPARE(t.spinnerShownAt(), 0.0);
    QVERIFY(!t.currentTrackID().has_value());
    QVERIFY(!t.lastPlaybackErrorCode().has_value());
    QVERIFY(!t.onPlaybackTrouble && !t.onUserPlayPause && !t.remotePlayGate && !t.playlistAnchorProvider);
    QVERIFY(!t.onPageVisible && !t.onTogglePlayPause && !t.onPlay && !t.onPause && !t.onNext && !t.onPrev
        && !t.onDice && !t.onTogglePlaylist && !t.onToggleFavorite && !t.onSetMuted && !t.onStepRate
        && !t.onSeekBy && !t.onSeekToStart);
}

void tst_LoFiTransport::commands_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QStringList>("calls");
    // In the order asked: favourite, rate faster, rate slower, seek 15, seek -15, seek to start.
    // Without callbacks the first three are empty and the last three false.
    QTest::addColumn<QStringList>("answers");
    QTest::newRow("before the player installs its callbacks")
        << false << QStringList {} << QStringList { "none", "none", "none", "false", "false", "false" };
    QTest::newRow("installed") << true
                               << QStringList { "toggle", "play", "pause", "next", "prev", "dice", "playlist",
                                      "favourite shortcut", "faster", "slower", "seek 15", "seek -15",
                                      "start", "muted true" }
                               << QStringList { "QmDOP5PBLl0 on", "1.25", "none", "true", "false", "true" };
}

void tst_LoFiTransport::commands()
{
    QFETCH(bool, installed);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, answers);
    LoFiTransport t(m_clock);
    QStringList called;
    if (installed) {
        // Makes a callback that adds its name to the shared list. The name is copied into it,
        // since the argument is gone by the time the callback runs.
        const auto note = [&called](const QString &name) { return [&called, name] { called << name; }; };
        t.onTogglePlayPause = note("toggle");
        t.onPlay = note("play");
        t.onPause = note("pause");
        t.onNext = note("next");
        t.onPrev = note("prev");
        t.onDice = note("dice");
        t.onTogglePlaylist = note("playlist");
        t.onToggleFavorite = [&called](const QString &source) {
            called << "favourite " + source;
            return LoFiTransport::FavoriteToggle { QStringLiteral("QmDOP5PBLl0"), true };
        };
        // Answers the slower step with nothing, so "none" also comes from an installed callback
        // and the transport must pass it on unchanged.
        t.onStepRate = [&called](bool faster) {
            called << (faster ? "faster" : "slower");
            return faster ? std::optional(1.25) : std::nullopt;
        };
        t.onSeekBy = [&called](double seconds) {
            called << QStringLiteral("seek %1").arg(seconds);
            return seconds > 0;
        };
        t.onSeekToStart = [&called] {
            called << "start";
            return true;
        };
        t.onSetMuted
            = [&called](bool muted) { called << QStringLiteral("muted %1").arg(muted ? "true" : "false"); };
    }
    const auto rate
        = [](std::optional<double> r) { return r ? QString::number(*r) : QStringLiteral("none"); };
    const auto yes = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };

    // The operations check no state of their own: a paused player still gets "pause".
    t.togglePlayPause();
    t.play();
    t.pause();
    t.next();
    t.prev();
    t.dice();
    t.togglePlaylist();
    const auto favourite = t.toggleCurrentFavorite(QStringLiteral("shortcut"));
    QStringList answered { favourite ? favourite->videoId + (favourite->isFavorite ? " on" : " off")
                                     : QStringLiteral("none") };
    answered << rate(t.stepPlaybackRate(true)) << rate(t.stepPlaybackRate(false));
    answered << yes(t.seek(15)) << yes(t.seek(-15)) << yes(t.seekToStart());
    // The transport keeps this flag itself: it reads true afterwards in both rows, also where no
    // callback is installed.
    t.setMuted(true);
    QVERIFY(t.isMuted());
    QCOMPARE(called, calls);
    QCOMPARE(answered, answers);

    // Taken away again when the page goes: the operation falls back to nothing.
    t.onPlay = nullptr;
    t.play();
    QCOMPARE(called, calls);
}

void tst_LoFiTransport::muteAlwaysReachesThePlayer()
{
    LoFiTransport t(m_clock);
    QList<bool> passed;
    t.onSetMuted = [&passed](bool muted) { passed << muted; };
    QSignalSpy changes(&t, &LoFiTransport::objectWillChange);
    // The second call changes no value, so it sends no second notification, yet the callback gets
    // both. A player that has lost its mute state can thus be told again.
    t.setMuted(true);
    t.setMuted(true);
    QCOMPARE(passed, (QList<bool> { true, true }));
    QCOMPARE(changes.size(), 1);
    QVERIFY(t.isMuted());
}

void tst_LoFiTransport::pageVisibility()
{
    LoFiTransport t(m_clock);
    int shows = 0;
    t.onPageVisible = [&shows] { ++shows; };
    QSignalSpy changes(&t, &LoFiTransport::objectWillChange);
    // Already false, so nothing is sent. Of the next three calls, the repeated true is silent too:
    // two changes in all and one onPageVisible, which belongs to appearing and not to leaving.
    t.setPageVisible(false);
    QCOMPARE(changes.size(), 0);
    t.setPageVisible(true);
    t.setPageVisible(true);
    QCOMPARE(shows, 1);
    t.setPageVisible(false);
    QCOMPARE(shows, 1);
    QCOMPARE(changes.size(), 2);

    // The host starts visible, so true changes nothing and the count stays at 2. Hiding it makes
    // the third change.
    t.setHostVisible(true);
    QCOMPARE(changes.size(), 2);
    t.setHostVisible(false);
    QVERIFY(!t.hostIsVisible());
    QCOMPARE(changes.size(), 3);
}

void tst_LoFiTransport::valuesNotifyOnlyOnChangeCallbacksAlways()
{
    LoFiTransport t(m_clock);
    const QUuid id = QUuid::createUuid();
    t.currentTrackIndex = 3;
    t.trackCount = 20;
    t.currentTrackID = id;
    t.lastPlaybackErrorCode = 150;
    t.isCurrentFavorite = true;
    // Attached after the first round of assignments, so it counts just the repeated ones.
    QSignalSpy changes(&t, &LoFiTransport::objectWillChange);
    t.currentTrackIndex = 3;
    t.trackCount = 20;
    t.currentTrackID = id;
    t.lastPlaybackErrorCode = 150;
    t.isCurrentFavorite = true;
    QCOMPARE(changes.size(), 0);

    t.lastPlaybackErrorCode = std::nullopt;
    t.currentTrackID = std::nullopt;
    QCOMPARE(changes.size(), 2);

    // std::function objects cannot be compared, so each assignment notifies, even null over null.
    // The five here, added to the two above, make 7.
    t.onNext = nullptr;
    t.onNext = nullptr;
    const auto same = [] {};
    t.onPlay = same;
    t.onPlay = same;
    t.onPlaybackTrouble = [](const PlaybackTrouble &) {};
    QCOMPARE(changes.size(), 7);
}

void tst_LoFiTransport::spinner_data()
{
    QTest::addColumn<std::vector<SpinnerStep>>("steps");
    QTest::addColumn<QList<qint64>>("shown");
    QTest::addColumn<QList<qint64>>("hidden");
    using S = std::vector<SpinnerStep>;
    QTest::newRow("no sound for 0.4 s shows it")
        << S { { 0ms, true, {} } } << QList<qint64> { 400 } << QList<qint64> {};
    QTest::newRow("sound within 0.4 s: never shown")
        << S { { 0ms, true, {} }, { 300ms, {}, true } } << QList<qint64> {} << QList<qint64> {};
    QTest::newRow("already sounding: never shown")
        << S { { 0ms, {}, true }, { 100ms, true, {} } } << QList<qint64> {} << QList<qint64> {};
    // Shown at 400 and sound at 500, but the spinner stays for at least 500 ms to avoid a flicker:
    // 400 + 500 = 900.
    QTest::newRow("sound 0.1 s after showing: kept 0.5 s")
        << S { { 0ms, true, {} }, { 500ms, {}, true } } << QList<qint64> { 400 } << QList<qint64> { 900 };
    // By 2400 it has been up for 2000 ms, well past the minimum, so nothing is left to wait for.
    QTest::newRow("sound 2 s after showing: hidden at once")
        << S { { 0ms, true, {} }, { 2400ms, {}, true } } << QList<qint64> { 400 } << QList<qint64> { 2400 };
    // The hide is due at 900, but the sound goes at 700 and cancels it.
    QTest::newRow("sound lost again while the hide waits: stays")
        << S { { 0ms, true, {} }, { 500ms, {}, true }, { 700ms, {}, false } } << QList<qint64> { 400 }
        << QList<qint64> {};
    QTest::newRow("stopping hides at once, no minimum")
        << S { { 0ms, true, {} }, { 450ms, false, {} } } << QList<qint64> { 400 } << QList<qint64> { 450 };
    // The show was due at 400. The stop at 200 has to cancel it, or a spinner would appear on a
    // stopped player.
    QTest::newRow("stopping voids the pending show")
        << S { { 0ms, true, {} }, { 200ms, false, {} } } << QList<qint64> {} << QList<qint64> {};
    QTest::newRow("sound stopping while paused does nothing")
        << S { { 0ms, {}, true }, { 100ms, {}, false } } << QList<qint64> {} << QList<qint64> {};
    // Losing the sound starts a new delay: 1000 + 400 = 1400.
    QTest::newRow("sound lost mid-play shows it again")
        << S { { 0ms, true, true }, { 1000ms, {}, false } } << QList<qint64> { 1400 } << QList<qint64> {};
    // The delay counts from the second start: 350 + 400 = 750. A step left over from the first
    // would have shown it at 400.
    QTest::newRow("play again after a stop waits 0.4 s anew") << S { { 0ms, true, {} }, { 300ms, false, {} },
        { 350ms, true, {} } } << QList<qint64> { 750 } << QList<qint64> {};
}

SpinnerTimes tst_LoFiTransport::run(
    LoFiTransport &transport, const std::vector<SpinnerStep> &steps, std::chrono::milliseconds until)
{
    SpinnerTimes times;
    bool shown = transport.isSpinnerShown();
    const auto start = m_clock->now();
    // The signal also comes for other values, so a time is noted just when the spinner flag has
    // flipped since the last signal. The time is the fake clock's distance from the start.
    QObject::connect(&transport, &LoFiTransport::objectWillChange, &transport, [&] {
        if (std::exchange(shown, transport.isSpinnerShown()) != shown)
            (shown ? times.shown : times.hidden) << (m_clock->now() - start).count();
    });
    for (const SpinnerStep &step : steps) {
        // Moves by what is still missing to the step's time: from 300 to a step at 350 it advances
        // 50 ms. Delays that fall due in between fire on the way.
        m_clock->advance(step.at - (m_clock->now() - start));
        // Sound is set before the intent. A step that sets both then starts with sound already
        // there, and no spinner delay begins.
        if (step.sounding)
            transport.isSounding = *step.sounding;
        if (step.playing)
            transport.isPlaying = *step.playing;
    }
    // Runs on to the end time, so shows and hides still waiting after the last step are recorded
    // too.
    m_clock->advance(until - (m_clock->now() - start));
    return times;
}

void tst_LoFiTransport::spinner()
{
    QFETCH(std::vector<SpinnerStep>, steps);
    QFETCH(QList<qint64>, shown);
    QFETCH(QList<qint64>, hidden);
    LoFiTransport t(m_clock);
    const SpinnerTimes times = run(t, steps, 5s);
    QCOMPARE(times.shown, shown);
    QCOMPARE(times.hidden, hidden);
    // The transport gives this time in seconds: 400 ms has to read as 0.4. After a second showing
    // it would be the latest one, hence last().
    if (!shown.isEmpty())
        QCOMPARE(t.spinnerShownAt(), double(shown.last()) / 1000);
}

void tst_LoFiTransport::loadingIsIntentWithoutSound()
{
    LoFiTransport t(m_clock);
    t.isPlaying = true;
    // Loading is true at once, while the spinner waits for its 0.4 s: a quick start counts as
    // loading without showing anything.
    QVERIFY(t.isLoading());
    QVERIFY(!t.isSpinnerShown());
    m_clock->advance(400ms);
    QVERIFY(t.isLoading() && t.isSpinnerShown());
    const qint64 generation = t.spinnerGeneration();
    // A new generation would mean a new decision about the spinner, so repeating the intent must
    // leave the number alone.
    t.isPlaying = true; // the same intent again decides nothing
    QCOMPARE(t.spinnerGeneration(), generation);
    t.isSounding = true;
    QVERIFY(!t.isLoading());
    // Silence without the intent to play is just a stopped player, not a loading one.
    t.isPlaying = false;
    t.isSounding = false;
    QVERIFY(!t.isLoading());
}

void tst_LoFiTransport::pendingStepDiesWithTheTransport()
{
    auto t = std::make_unique<LoFiTransport>(m_clock);
    t->isPlaying = true;
    // The waiting show step. It has to be withdrawn when the transport is destroyed, or advancing
    // the clock would run it on a dead object.
    QCOMPARE(m_clock->pending().size(), size_t(1));
    t.reset();
    QVERIFY(m_clock->pending().empty());
    m_clock->advance(1s);
}

// No widgets are involved, so this main needs no display.
QTEST_GUILESS_MAIN(tst_LoFiTransport)
#include "tst_LoFiTransport.moc"
