/*
 * Runs a real view model against a recording player and route guard and checks how timer states,
 * panel changes, user commands and system wakes turn into audio calls. The doubles append to one
 * shared log, calls, so a test compares the order of effects as well as their presence. Before
 * each test, init installs the doubles in process-wide slots and then builds the view model, which
 * picks them up; cleanup takes them out again. Throttle windows end only when a test runs the
 * stored callbacks, and Rig::settle or a QTRY macro lets queued deliveries arrive.
 */
#include "TimerTestEnvironment.h"

#include "Tavelune/Sound/MurmelSliderPanelViewModel.h"
#include "Tavelune/Timer/Ports/AudioMute.h"
#include "Tavelune/Timer/Ports/AudioRouteGuard.h"
#include "Tavelune/Timer/Ports/MurmelPlayer.h"

#include "LoFiPlayerKit/LoFiTransport.h"
#include "Vodoziriru/Flow/WindowTimer.h"

#include <QTest>

using namespace TimerTest;
using namespace Qt::StringLiterals;

namespace {

// One log for the player, the guard and the transport, so their order shows.
QStringList calls;

// Each override logs before it changes isPlaying, so whatever reacts to that flag shows up later
// in the log: "sounds play" comes ahead of "guard forget".
class RecordingPlayer final : public MurmelPlayer
{
public:
    void play() override
    {
        calls << u"sounds play"_s;
        isPlaying = true;
    }
    void stop() override
    {
        calls << u"sounds stop"_s;
        isPlaying = false;
    }
    void fadeOut(double over) override
    {
        calls << u"sounds fadeOut %1"_s.arg(over);
        isPlaying = false;
    }
};

class RecordingGuard final : public AudioRouteGuard
{
public:
    void noteTimerTransport(const QString &state) override { calls << u"guard timer "_s + state; }
    QString noteUserTransport(bool play, const QString &source) override
    {
        // Both the direction and the source go into the entry, so a test can tell a page pause
        // from a media key play.
        calls << u"guard user %1 %2"_s.arg(play ? u"play"_s : u"pause"_s, source);
        return {};
    }
    void forgetPending() override { calls << u"guard forget"_s; }
    void start() override { calls << u"guard start"_s; }
};

// The throttle windows of the audio subscriptions, ended by hand.
std::vector<Vodoziriru::Flow::WindowTimer::Work> windows;

} // namespace

// The tests share singletons such as ConfigFile, AudioMute and the panel view model, so a test
// that changes one relies on init or on itself to put it back.
class tst_MainViewModelAudio : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startUpWiring();
    void factsPerEvent();
    void remotePlayGateAfterWake_data();
    void remotePlayGateAfterWake();
    void userTransportMarksTheWish();
    void soundsCommandReleasesAHeldRemotePause();
    void muteReachesTheTransport();
    void routeGuardOperations();
    void timerStatesReachTheRulesThroughTheThrottle();
    void panelOpenedByTheRulesComesBackAsAPanelEvent();

private:
    std::unique_ptr<Rig> m_rig;
    // Held here and in the player's shared slot, so a test can set isPlaying on the same object
    // the view model watches.
    std::shared_ptr<RecordingPlayer> m_player;
    // Not owned: it points into the guard handed out by the factory and is valid only while the
    // rig lives.
    RecordingGuard *m_guard = nullptr;
};

void tst_MainViewModelAudio::initTestCase()
{
    // Installed once for the whole run. The queue and the duration are ignored and only the work
    // is kept, so no window ends through elapsed time.
    Vodoziriru::Flow::WindowTimer::setSchedule(
        [](const Vodoziriru::Flow::QueuePtr &, std::chrono::microseconds,
            Vodoziriru::Flow::WindowTimer::Work work) { windows.push_back(std::move(work)); });
}

void tst_MainViewModelAudio::init()
{
    calls.clear();
    // Callbacks left from the previous test belong to a view model that is gone, so they are
    // dropped without being run.
    windows.clear();
    m_player = Vodoziriru::makeObservable<RecordingPlayer>();
    MurmelPlayer::setShared(m_player);
    // The factory must be in place before makeViewModel, because m_guard is filled only when the
    // factory is called.
    AudioRouteGuard::setFactory([this] {
        auto guard = std::make_unique<RecordingGuard>();
        // The raw pointer is taken before the unique_ptr is returned and ownership leaves this
        // lambda.
        m_guard = guard.get();
        return guard;
    });
    m_rig = std::make_unique<Rig>();
    ConfigFile config;
    config.audioFollowsTimer = true;
    // Stored before the view model is built, so it starts with audio following the timer.
    ConfigFile::setStored(config);
    // The panel view model outlives each test, so its tiles are reset here to a list with no sound
    // switched on.
    MurmelSliderPanelViewModel::shared().applyTiles(MurmelCnfg::completeList({}));
    m_rig->makeViewModel();
    // Lets the start-up deliveries run now, so that they do not mix with what a test triggers.
    Rig::settle();
}

void tst_MainViewModelAudio::cleanup()
{
    // The view model goes first, while the player and factory it was built with are still
    // installed; m_guard would dangle after this and is cleared next.
    m_rig.reset();
    m_guard = nullptr;
    MurmelPlayer::setShared(nullptr);
    // The factory captures this, so it must not stay installed after the test object is done.
    AudioRouteGuard::setFactory(nullptr);
}

void tst_MainViewModelAudio::startUpWiring()
{
    MainViewModel &vm = *m_rig->vm;
    // The cast gives both sides the same pointer type and applies any base class offset, so the
    // comparison is about object identity.
    QCOMPARE(vm.audioConductor().ports(), static_cast<AudioConductorPorts *>(&vm));
    QVERIFY(vm.lofiTransport().onUserPlayPause);
    QVERIFY(vm.lofiTransport().remotePlayGate);
    QVERIFY(AudioMute::shared().lofiApplier);
    QVERIFY(calls.contains(u"guard start"_s));
    // The current panel reaches the rules once at start-up: no page, nothing to
    // do.
    QCOMPARE(vm.audioConductor().core().previousAppState, std::nullopt);
}

void tst_MainViewModelAudio::factsPerEvent()
{
    MainViewModel &vm = *m_rig->vm;
    ConfigFile config = ConfigFile::stored();
    // Break muting needs two conditions, this setting and break mode itself; the end of the test
    // switches only break mode off and expects breakMuted to turn false.
    config.murmlDisabledOnBreak = true;
    config.lofiWantsToPlay = true;
    config.murmelRecentSet = { Murmel::rain };
    ConfigFile::setStored(config);
    vm.breakModeEnabled = true;
    vm.showBottomPanel = BottomPanel::murmel;
    vm.setPanelSetByAutomation(true);
    m_player->isPlaying = true;
    vm.lofiTransport().isPlaying = true;

    const AudioFacts facts = vm.makeAudioFacts(AudioEvent::tilesEdited());
    QVERIFY(facts.followsTimer);
    QVERIFY(facts.breakMuted);
    QVERIFY(facts.panel == BottomPanel::murmel);
    QVERIFY(facts.panelSetByAutomation);
    QVERIFY(facts.soundsPlaying);
    QVERIFY(facts.lofiPlaying);
    QVERIFY(facts.lofiWanted);
    // The stored set holds rain at this point, yet an edit event carries no tiles: the lists are
    // filled for the toggle event below, which needs them to choose what to start or stop.
    QVERIFY(facts.tiles.empty());
    QVERIFY(facts.recentTiles.empty());

    const AudioFacts toggled = vm.makeAudioFacts(AudioEvent::userToggledSounds());
    QCOMPARE(toggled.tiles, MurmelSliderPanelViewModel::shared().items());
    QCOMPARE(toggled.recentTiles, std::vector { Murmel::rain });

    vm.breakModeEnabled = false;
    QVERIFY(!vm.makeAudioFacts(AudioEvent::timerFadeOut()).breakMuted);
}

void tst_MainViewModelAudio::remotePlayGateAfterWake_data()
{
    QTest::addColumn<bool>("woke");
    QTest::addColumn<double>("after");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("no wake yet") << false << 0.0 << u"play"_s << true;
    QTest::newRow("play 5 s after a wake") << true << 5.0 << u"play"_s << false;
    // The source decides too: within the same 5 s a play is refused but a pause goes through.
    QTest::newRow("pause 5 s after a wake") << true << 5.0 << u"pause"_s << true;
    // The two rows around the limit show that it is exclusive: 19.9 s still refuses, exactly 20 s
    // allows.
    QTest::newRow("play 19.9 s after a wake") << true << 19.9 << u"play"_s << false;
    QTest::newRow("play 20 s after a wake") << true << 20.0 << u"play"_s << true;
}

void tst_MainViewModelAudio::remotePlayGateAfterWake()
{
    QFETCH(bool, woke);
    QFETCH(double, after);
    QFETCH(QString, source);
    QFETCH(bool, allowed);
    MainViewModel &vm = *m_rig->vm;
    if (woke)
        emit m_rig->wake.woke(u"screensDidWake"_s);
    // Read straight after the signal, with no event loop turn, so the wake time must be taken
    // while the signal is being handled.
    QCOMPARE(vm.lastSystemWake().has_value(), woke);
    m_rig->clock.advance(after);
    QCOMPARE(vm.lofiTransport().remotePlayGate(source), allowed);
}

void tst_MainViewModelAudio::userTransportMarksTheWish()
{
    MainViewModel &vm = *m_rig->vm;
    const std::vector<MurmelCnfg> tilesBefore = MurmelSliderPanelViewModel::shared().items();
    const BottomPanel panelBefore = vm.showBottomPanel();
    calls.clear();

    vm.lofiTransport().onUserPlayPause(false, u"page"_s);
    QVERIFY(!ConfigFile::stored().lofiWantsToPlay);
    vm.lofiTransport().onUserPlayPause(true, u"mediaKey"_s);
    QVERIFY(ConfigFile::stored().lofiWantsToPlay);
    // A pause after a play leaves the wish at true, so pausing does not withdraw it; the guard is
    // still told of all three actions.
    vm.lofiTransport().onUserPlayPause(false, u"page"_s);
    QVERIFY(ConfigFile::stored().lofiWantsToPlay);

    QCOMPARE(calls,
        (QStringList {
            u"guard user pause page"_s, u"guard user play mediaKey"_s, u"guard user pause page"_s }));
    // A transport action on the lofi side must leave the sound tiles and the open panel as they
    // were.
    QCOMPARE(MurmelSliderPanelViewModel::shared().items(), tilesBefore);
    QVERIFY(vm.showBottomPanel() == panelBefore);
}

void tst_MainViewModelAudio::soundsCommandReleasesAHeldRemotePause()
{
    MainViewModel &vm = *m_rig->vm;
    std::vector<MurmelCnfg> tiles = MurmelSliderPanelViewModel::shared().items();
    // Index 1 is used below, so at least two tiles are needed.
    QVERIFY(tiles.size() > 1);
    tiles[1].disabled = false;
    MurmelSliderPanelViewModel::shared().applyTiles(tiles);
    m_guard->remotePauseHeldMurmel = true;
    // Cleared after applyTiles, so that anything the edit itself causes stays out of the
    // comparison.
    calls.clear();

    vm.userToggledSounds();
    QVERIFY(!m_guard->remotePauseHeldMurmel);
    // No "guard forget" is logged here: stopping by command drops the held flag directly, while
    // forgetPending belongs to a start. The tile that was on is remembered and then disabled.
    QCOMPARE(calls, QStringList { u"sounds stop"_s });
    QCOMPARE(ConfigFile::stored().murmelRecentSet, std::vector { tiles[1].murmel });
    QVERIFY(MurmelSliderPanelViewModel::shared().items()[1].disabled);

    // The remembered sound comes back; starting it ends what the guard held.
    calls.clear();
    vm.userToggledSounds();
    QCOMPARE(calls, (QStringList { u"sounds play"_s, u"guard forget"_s }));
    QVERIFY(!MurmelSliderPanelViewModel::shared().items()[1].disabled);
}

void tst_MainViewModelAudio::muteReachesTheTransport()
{
    MainViewModel &vm = *m_rig->vm;
    std::vector<bool> passed;
    vm.lofiTransport().onSetMuted = [&passed](bool muted) { passed.push_back(muted); };

    // Without an activated transport the result is "deferred", yet isMuted already changes and
    // onSetMuted is called, which is why passed ends up with both values.
    QCOMPARE(AudioMute::shared().lofiApplier(true), u"deferred (not loaded)"_s);
    QVERIFY(vm.lofiTransport().isMuted());
    vm.lofiTransport().isActivated = true;
    QCOMPARE(AudioMute::shared().lofiApplier(false), u"applied"_s);
    QVERIFY(!vm.lofiTransport().isMuted());
    QCOMPARE(passed, (std::vector { true, false }));
}

void tst_MainViewModelAudio::routeGuardOperations()
{
    MainViewModel &vm = *m_rig->vm;
    LoFiPlayerKit::LoFiTransport &transport = vm.lofiTransport();
    int pauses = 0, plays = 0;
    transport.onPause = [&pauses] { ++pauses; };
    transport.onPlay = [&plays] { ++plays; };

    AudioMute::shared().isMuted = true;
    QVERIFY(m_guard->isMuted());
    // The mute state is process-wide, so it is put back at once.
    AudioMute::shared().isMuted = false;
    QVERIFY(!m_guard->lofiPlaying());
    transport.isPlaying = true;
    QVERIFY(m_guard->lofiPlaying());

    m_player->isPlaying = true;
    calls.clear();
    QVERIFY(m_guard->murmelPlaying());
    // The first argument covers the sounds and the second the lofi transport; with both playing,
    // one call stops each of them.
    m_guard->pause(true, true);
    QCOMPARE(calls, QStringList { u"sounds stop"_s });
    QCOMPARE(pauses, 1);
    // The onPause stub only counts, so the playing flag is lowered by hand.
    transport.isPlaying = false;
    m_guard->pause(false, true); // not playing: nothing to pause
    QCOMPARE(pauses, 1);

    calls.clear();
    m_guard->resume(true, true);
    QCOMPARE(calls, (QStringList { u"sounds play"_s, u"guard forget"_s }));
    QCOMPARE(plays, 1);
    // Only a start ends a held pause, not a repeated report of playing.
    calls.clear();
    m_player->isPlaying = true;
    QVERIFY(calls.isEmpty());
}

void tst_MainViewModelAudio::timerStatesReachTheRulesThroughTheThrottle()
{
    MainViewModel &vm = *m_rig->vm;
    // The exchange empties windows before the loop, so a callback that opens a new window appends
    // to the fresh list and does not disturb the iteration. Ending the start-up windows lets the
    // next state pass at once.
    for (auto &end : std::exchange(windows, {}))
        end();
    Rig::settle();
    calls.clear();

    // Three assignments within one window: the first passes at once, the last
    // when the window ends, the one between never.
    vm.appState = AppState::going;
    vm.appState = AppState::paused;
    vm.appState = AppState::going;
    const QStringList started { u"guard timer going"_s, u"sounds play"_s, u"guard forget"_s };
    QTRY_COMPARE(calls, started);
    // One more turn of the event loop shows that neither the paused state nor the second going
    // slips through early.
    Rig::settle();
    QCOMPARE(calls, started);
    QCOMPARE(vm.audioConductor().core().previousAppState, std::optional(AppState::going));
    QVERIFY(!windows.empty());
    calls.clear();
    for (auto &end : std::exchange(windows, {}))
        end();
    Rig::settle();
    // The latest state equals the one the rules saw: no change, nothing done.
    QCOMPARE(calls, QStringList {});
    QCOMPARE(vm.audioConductor().core().previousAppState, std::optional(AppState::going));

    // Closes what the last delivery may have opened; otherwise idle would wait in a window that
    // nothing ends.
    for (auto &end : std::exchange(windows, {}))
        end();
    vm.appState = AppState::idle;
    QTRY_COMPARE(calls, (QStringList { u"guard timer idle"_s, u"sounds stop"_s }));
}

void tst_MainViewModelAudio::panelOpenedByTheRulesComesBackAsAPanelEvent()
{
    MainViewModel &vm = *m_rig->vm;
    for (auto &end : std::exchange(windows, {}))
        end();
    Rig::settle();
    calls.clear();

    // Nothing on and nothing remembered: the sounds command opens the sound page,
    // whose panel event then starts the sounds the user opened it for.
    vm.userToggledSounds();
    // The page opens within the call, but its panel event goes through the throttle and the event
    // loop, so the start of the sounds is awaited.
    QVERIFY(vm.showBottomPanel() == BottomPanel::murmel);
    QTRY_COMPARE(calls, (QStringList { u"sounds play"_s, u"guard forget"_s }));
}

// The guiless main creates a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(tst_MainViewModelAudio)
#include "tst_MainViewModelAudio.moc"
