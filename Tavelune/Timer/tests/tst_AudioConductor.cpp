/*
 * Tests the conductor in two halves: decide turns an event and a set of facts into a decision, and
 * apply carries a decision out on the player, the tile panel and the ports; handle joins the two.
 * The table-driven tests look at decisions alone, with neither player nor ports. The others hand
 * their fakes one shared log, so a single list comparison checks which calls were made and in what
 * order. decide keeps a memory of the previous state and of sounds playing at a pause, so the
 * order of events matters.
 */
#include "Tavelune/Sound/MurmelSliderPanelViewModel.h"
#include "Tavelune/Timer/AudioConductor.h"
#include "Tavelune/Timer/Ports/MurmelPlayer.h"

#include <QTest>

using namespace Tavelune;
using namespace Qt::StringLiterals;
using Sounds = AudioDecision::Sounds;
using LoFi = LoFiAutomation::Action;
using Outcome = MurmelTilesSwitch::Outcome;

namespace QTest {
// Lets a failed QCOMPARE print both decisions in words. QTest releases the text with delete[], so
// it has to be a copy made by qstrdup.
template <> char *toString(const Tavelune::AudioDecision &decision)
{
    return qstrdup(qPrintable(describe(decision)));
}
} // namespace QTest

namespace {

// One log for every fake, so the order of calls across them shows.
using CallLog = QStringList;

// Keeps a reference to the log, so the test must declare the log before the player.
class RecordingPlayer final : public MurmelPlayer
{
public:
    explicit RecordingPlayer(CallLog &log)
        : m_log(log)
    { }
    void play() override { m_log << u"play"_s; }
    void stop() override { m_log << u"stop"_s; }
    // A whole number is written without decimals: 10.0 gives "fadeOut 10".
    void fadeOut(double over) override { m_log << u"fadeOut %1"_s.arg(over); }

private:
    CallLog &m_log;
};

class RecordingPorts final : public AudioConductorPorts
{
public:
    explicit RecordingPorts(CallLog &log)
        : m_log(log)
    { }
    void openPanel(BottomPanel page) override { m_log << u"openPanel "_s + toString(page); }
    void closePanel() override { m_log << u"closePanel"_s; }
    void noteTimerState(AppState state) override { m_log << u"noteTimerState "_s + appStateName(state); }
    void pauseLoFi() override { m_log << u"pauseLoFi"_s; }
    void resumeLoFi() override { m_log << u"resumeLoFi"_s; }
    void rememberSounds(const std::vector<Murmel> &sounds) override
    {
        // Logs how many sounds were stored, not which ones; rain and river give "rememberSounds
        // 2".
        m_log << u"rememberSounds %1"_s.arg(sounds.size());
    }
    void markLoFiWanted() override { m_log << u"markLoFiWanted"_s; }
    // Answers every event with the same prepared facts. The log entry shows at which point the
    // conductor asked for them.
    AudioFacts makeAudioFacts(const AudioEvent &) override
    {
        m_log << u"facts"_s;
        return facts;
    }

    AudioFacts facts;

private:
    CallLog &m_log;
};

MurmelCnfg tile(Murmel m, bool on)
{
    // The last member is the opposite of being on, so a tile that is on gets false there.
    return { m, 0.5f, !on };
}

// The order is fixed as rain, fire, river, because the tests compare whole lists.
std::vector<MurmelCnfg> threeTiles(bool rainOn, bool fireOn, bool riverOn)
{
    return { tile(Murmel::rain, rainOn), tile(Murmel::fire, fireOn), tile(Murmel::river, riverOn) };
}

// Sets the sounds and LoFi parts only. Tiles, panel and the wanted mark keep their defaults, and a
// test that expects something there sets it on the result.
AudioDecision decision(Sounds sounds, const QString &soundsReason, LoFi lofi = LoFi::keep,
    const QString &lofiReason = u"untouched"_s)
{
    AudioDecision d;
    d.sounds = sounds;
    d.soundsReason = soundsReason;
    d.lofi = lofi;
    d.lofiReason = lofiReason;
    return d;
}

} // namespace

class tst_AudioConductor : public QObject
{
    Q_OBJECT
private slots:
    void appState_data();
    void appState();
    void pauseRemembersSoundsEvenWhenNotFollowing();
    void otherEvents_data();
    void otherEvents();
    void applyActsInOrder();
    void handleTellsTheGuardOfChangedStatesOnly();
    void handleWithoutPortsDoesNothing();
    void soundsToggleRoundTrip();
};

void tst_AudioConductor::appState_data()
{
    // history: states the rules saw before, the ones marked paused with sounds
    // playing as given by playingAtPause.
    QTest::addColumn<QList<AppState>>("history");
    QTest::addColumn<bool>("playingAtPause");
    QTest::addColumn<AudioFacts>("facts");
    QTest::addColumn<AppState>("state");
    // The expected actions are given as text and compared with what toString returns, so a failing
    // row shows readable names.
    QTest::addColumn<QString>("sounds");
    QTest::addColumn<QString>("soundsReason");
    QTest::addColumn<QString>("lofi");
    QTest::addColumn<QString>("lofiReason");

    const auto idle = AppState::idle, going = AppState::going, paused = AppState::paused,
               expired = AppState::timeExpired;
    // Members left out of the braces keep their defaults. The rows rely on that for a silent
    // player, no automation and no break muting.
    const AudioFacts follow { .followsTimer = true };
    const AudioFacts lofiOn { .followsTimer = true, .lofiPlaying = true };

    // With no history there is no previous state, so even idle counts as a change and stops the
    // sounds instead of giving "noChange".
    QTest::newRow("first event is a change") << QList<AppState> {} << false << follow << idle << u"stop"_s
                                             << u"idle"_s << u"keep"_s << u"notPlaying"_s;
    // An unchanged state leaves a playing LoFi player alone too, although a real change to idle
    // could pause it.
    QTest::newRow("same state again") << QList { idle } << false << lofiOn << idle << u"keep"_s
                                      << u"noChange"_s << u"keep"_s << u"noChange"_s;
    QTest::newRow("start") << QList { idle } << false << follow << going << u"play"_s << u"start"_s
                           << u"keep"_s << u"off"_s;
    // The history is replayed with sounds playing at its paused entry. That memory is what makes
    // the last going a "resume" and not a "start".
    QTest::newRow("resume, sounds were playing at the pause")
        << QList { idle, going, paused } << true << follow << going << u"play"_s << u"resume"_s << u"keep"_s
        << u"off"_s;
    // Same states, but silent at the pause: resuming must not turn on sounds that were off before.
    QTest::newRow("resume, sounds were silent at the pause")
        << QList { idle, going, paused } << false << follow << going << u"keep"_s << u"wasSilentAtPause"_s
        << u"keep"_s << u"off"_s;
    QTest::newRow("pause with the player playing") << QList { going } << false << lofiOn << paused
                                                   << u"stop"_s << u"paused"_s << u"pause"_s << u"paused"_s;
    // The streaming page holds the sounds back while the wanted LoFi player starts, so the two do
    // not play over each other.
    QTest::newRow("start on the streaming page, player wanted")
        << QList { idle } << false
        << AudioFacts { .followsTimer = true, .panel = BottomPanel::lofi, .lofiWanted = true } << going
        << u"keep"_s << u"lofiPage"_s << u"resume"_s << u"start"_s;
    QTest::newRow("resume, player wanted")
        << QList { going, paused } << true << AudioFacts { .followsTimer = true, .lofiWanted = true } << going
        << u"play"_s << u"resume"_s << u"resume"_s << u"resume"_s;
    // Being wanted is not enough for a resume; a player that already plays is kept as it is.
    QTest::newRow("start, player already playing")
        << QList { idle } << false
        << AudioFacts { .followsTimer = true, .lofiPlaying = true, .lofiWanted = true } << going << u"play"_s
        << u"start"_s << u"keep"_s << u"alreadyPlaying"_s;
    // This row and the next differ only in who opened the page. A page the user opened keeps its
    // sounds past the end of the countdown, one opened by the timer does not.
    QTest::newRow("expired, sound page opened by the user")
        << QList { going } << false << AudioFacts { .followsTimer = true, .panel = BottomPanel::murmel }
        << expired << u"keep"_s << u"murmelPage"_s << u"keep"_s << u"notPlaying"_s;
    QTest::newRow("expired, sound page opened by the timer")
        << QList { going } << false
        << AudioFacts { .followsTimer = true, .panel = BottomPanel::murmel, .panelSetByAutomation = true }
        << expired << u"stop"_s << u"timeExpired"_s << u"keep"_s << u"notPlaying"_s;
    // The sound page holds back the stop at expiry, but not the play at a start.
    QTest::newRow("going on the sound page plays")
        << QList { idle } << false << AudioFacts { .followsTimer = true, .panel = BottomPanel::murmel }
        << going << u"play"_s << u"start"_s << u"keep"_s << u"off"_s;
    // Break muting wins over lofiWanted: the player is paused although the user wants it.
    QTest::newRow("break muted, player playing")
        << QList { idle } << false
        << AudioFacts { .followsTimer = true, .breakMuted = true, .lofiPlaying = true, .lofiWanted = true }
        << going << u"keep"_s << u"breakMuted"_s << u"pause"_s << u"breakMuted"_s;
    QTest::newRow("break muted, player silent")
        << QList { idle } << false
        << AudioFacts { .followsTimer = true, .breakMuted = true, .lofiWanted = true } << going << u"keep"_s
        << u"breakMuted"_s << u"keep"_s << u"breakMuted"_s;
    // Sounds and player get separate reasons. Muting already settles the sounds, while the player
    // is paused because the timer went idle.
    QTest::newRow("break muted, stopping pauses the player")
        << QList { going } << false
        << AudioFacts { .followsTimer = true, .breakMuted = true, .lofiPlaying = true } << idle << u"keep"_s
        << u"breakMuted"_s << u"pause"_s << u"idle"_s;
    // followsTimer is false by default, and that alone leaves both sides untouched whatever else
    // the facts say.
    QTest::newRow("not following the timer")
        << QList { idle } << false
        << AudioFacts { .soundsPlaying = true, .lofiPlaying = true, .lofiWanted = true } << going << u"keep"_s
        << u"manual"_s << u"keep"_s << u"manual"_s;
}

// Replays the history on a fresh conductor, ignoring those decisions, and then checks the decision
// for the last state. The history calls are there only to fill the conductor's memory.
void tst_AudioConductor::appState()
{
    QFETCH(QList<AppState>, history);
    QFETCH(bool, playingAtPause);
    QFETCH(AudioFacts, facts);
    QFETCH(AppState, state);

    AudioConductor conductor;
    for (const AppState s : history) {
        AudioFacts before = facts;
        // Sounds count as playing only at a paused entry. For idle, going, paused with
        // playingAtPause set, the three calls see false, false, true.
        before.soundsPlaying = s == AppState::paused && playingAtPause;
        conductor.decide(AudioEvent::appState(s), before);
    }
    // These are the row's own facts, in which soundsPlaying is mostly false, so a "resume" can
    // only come from the memory of the pause.
    const AudioDecision d = conductor.decide(AudioEvent::appState(state), facts);
    QTEST(toString(d.sounds), "sounds");
    QTEST(d.soundsReason, "soundsReason");
    QTEST(toString(d.lofi), "lofi");
    QTEST(d.lofiReason, "lofiReason");
    // In none of the rows does a state change switch tiles, move the panel or mark LoFi as wanted.
    QVERIFY(!d.tiles);
    QCOMPARE(d.panel, AudioDecision::Panel::keep());
    QVERIFY(!d.markLoFiWanted);
    // The state is recorded even where the decision was "noChange" or "manual"; otherwise the next
    // event would be compared with a stale one.
    QCOMPARE(conductor.core().previousAppState, std::optional(state));
}

void tst_AudioConductor::pauseRemembersSoundsEvenWhenNotFollowing()
{
    AudioConductor conductor;
    conductor.decide(AudioEvent::appState(AppState::going), { .followsTimer = true });
    // followsTimer is off for this call, so nothing is acted on, yet the playing sounds must still
    // be remembered.
    conductor.decide(AudioEvent::appState(AppState::paused), { .soundsPlaying = true });
    QVERIFY(conductor.core().wasPlayingAtPause);
    // Following again, the timer finds that memory. Had the pause been skipped, the reason would
    // be "wasSilentAtPause".
    QCOMPARE(conductor.decide(AudioEvent::appState(AppState::going), { .followsTimer = true }).soundsReason,
        u"resume"_s);

    // Events other than the application state leave the memory alone.
    const AudioConductorCore before = conductor.core();
    conductor.decide(AudioEvent::panel(BottomPanel::murmel), { .followsTimer = true });
    conductor.decide(AudioEvent::timerFadeOut(), { .followsTimer = true });
    QCOMPARE(conductor.core(), before);
}

// Each row holds one event, its facts and the complete expected decision, so an unexpected change
// in any compared part fails the row.
void tst_AudioConductor::otherEvents_data()
{
    QTest::addColumn<AudioEvent>("event");
    QTest::addColumn<AudioFacts>("facts");
    QTest::addColumn<AudioDecision>("expected");

    const AudioFacts follow { .followsTimer = true };
    // Default facts: not following the timer, no tiles and nothing remembered.
    const AudioFacts manual;
    const AudioFacts byTimer { .followsTimer = true, .panelSetByAutomation = true };

    QTest::newRow("stats page") << AudioEvent::panel(BottomPanel::stats) << follow
                                << decision(Sounds::keep, u"stats"_s);
    QTest::newRow("sound page, not following")
        << AudioEvent::panel(BottomPanel::murmel) << manual << decision(Sounds::keep, u"manual"_s);
    QTest::newRow("sound page opened by the user")
        << AudioEvent::panel(BottomPanel::murmel) << follow << decision(Sounds::play, u"murmelPage"_s);
    // A page the timer puts back is no request by the user, so it must not start sounds as opening
    // it by hand does.
    QTest::newRow("sound page put back by the timer")
        << AudioEvent::panel(BottomPanel::murmel) << byTimer << decision(Sounds::keep, u"restoredByTimer"_s);
    QTest::newRow("no page") << AudioEvent::panel(BottomPanel::none) << follow
                             << decision(Sounds::keep, u"notSoundsPage"_s);
    QTest::newRow("streaming page") << AudioEvent::panel(BottomPanel::lofi) << follow
                                    << decision(Sounds::keep, u"notSoundsPage"_s);

    // A transport event reports what the user has already done to the player, so LoFi stays at
    // keep and only the reason is recorded.
    AudioDecision userPlay = decision(Sounds::keep, u"untouched"_s, LoFi::keep, u"user play"_s);
    AudioDecision userPlayWanted = userPlay;
    userPlayWanted.markLoFiWanted = true;
    QTest::newRow("user play, not yet wanted")
        << AudioEvent::userTransport(true, u"page"_s) << follow << userPlayWanted;
    // The mark is set only while it is still missing. The facts do not follow the timer here, and
    // the source differs from the row above, but neither changes the reason.
    QTest::newRow("user play, already wanted")
        << AudioEvent::userTransport(true, u"mediaKey"_s) << AudioFacts { .lofiWanted = true } << userPlay;
    QTest::newRow("user pause never marks") << AudioEvent::userTransport(
        false, u"page"_s) << follow << decision(Sounds::keep, u"untouched"_s, LoFi::keep, u"user pause"_s);

    // Rain and river are on, so both go off and become the new memory. The fire remembered earlier
    // is replaced, not added to, hence the count of 2.
    AudioDecision off = decision(Sounds::stop, u"off(remembered 2)"_s);
    off.tiles = Outcome::turnOff(threeTiles(false, false, false), { Murmel::rain, Murmel::river });
    QTest::newRow("sounds toggle with tiles on")
        << AudioEvent::userToggledSounds()
        << AudioFacts { .tiles = threeTiles(true, false, true), .recentTiles = { Murmel::fire } } << off;

    // Fire and train are remembered, but there is no train tile. Only fire comes back, so the
    // count is 1 and the outcome lists fire alone.
    AudioDecision on = decision(Sounds::play, u"on(restored 1)"_s);
    on.tiles = Outcome::turnOn(threeTiles(false, true, false), { Murmel::fire });
    QTest::newRow("sounds toggle restores the remembered ones")
        << AudioEvent::userToggledSounds()
        << AudioFacts { .tiles = threeTiles(false, false, false),
               .recentTiles = { Murmel::fire, Murmel::train } }
        << on;

    // With all tiles off and nothing remembered the toggle has nothing to turn on, so it opens the
    // sound page where the user can pick.
    AudioDecision openPanel = decision(Sounds::keep, u"openPanel"_s);
    openPanel.panel = AudioDecision::Panel::open(BottomPanel::murmel);
    QTest::newRow("sounds toggle with nothing to switch")
        << AudioEvent::userToggledSounds() << AudioFacts { .tiles = threeTiles(false, false, false) }
        << openPanel;

    // Editing a tile is a direct act of the user and plays even when the timer is not followed.
    QTest::newRow("tile edited") << AudioEvent::tilesEdited() << manual
                                 << decision(Sounds::play, u"tilesEdited"_s);
    // The fade-out belongs to the timer, so unlike a tile edit it needs followsTimer.
    QTest::newRow("fade-out point") << AudioEvent::timerFadeOut() << follow
                                    << decision(Sounds::fadeOut, u"finish"_s);
    QTest::newRow("fade-out point, not following")
        << AudioEvent::timerFadeOut() << manual << decision(Sounds::keep, u"manual"_s);
}

void tst_AudioConductor::otherEvents()
{
    QFETCH(AudioEvent, event);
    QFETCH(AudioFacts, facts);
    QFETCH(AudioDecision, expected);
    // A new conductor for each row: no earlier state can influence the result.
    AudioConductor conductor;
    QCOMPARE(conductor.decide(event, facts), expected);
}

void tst_AudioConductor::applyActsInOrder()
{
    CallLog log;
    RecordingPlayer player(log);
    MurmelSliderPanelViewModel panel(threeTiles(true, false, true));
    const auto tilesSink = panel.items.sink([&log](const std::vector<MurmelCnfg> &) { log << u"tiles"_s; });
    // Drops anything the subscription itself logged, so only what apply does is compared.
    log.clear();
    RecordingPorts ports(log);
    AudioConductor conductor(&player, &panel);
    conductor.setPorts(&ports);

    // Built by hand so that one apply call has work for each target. The expected order is memory,
    // tiles, sounds, LoFi, panel.
    AudioDecision d = decision(Sounds::stop, u"off(remembered 2)"_s, LoFi::pause, u"paused"_s);
    d.tiles = Outcome::turnOff(threeTiles(false, false, false), { Murmel::rain, Murmel::river });
    d.panel = AudioDecision::Panel::close();
    conductor.apply(d);
    // One change of the tiles per tile that differs (rain and river).
    QCOMPARE(log,
        (CallLog { u"rememberSounds 2"_s, u"tiles"_s, u"tiles"_s, u"stop"_s, u"pauseLoFi"_s, u"closePanel"_s }));
    // Fire was off already, which is why the log shows two tile changes and not three.
    QCOMPARE(panel.items.get(), threeTiles(false, false, false));

    // Restored sounds are not stored again; a list of another length is not applied.
    log.clear();
    AudioDecision on = decision(Sounds::play, u"on(restored 1)"_s, LoFi::resume, u"start"_s);
    // One tile against the panel's three: the tiles stay as they are and no entry for them
    // appears, but the rest of the decision is still carried out.
    on.tiles = Outcome::turnOn({ tile(Murmel::rain, true) }, { Murmel::rain });
    on.panel = AudioDecision::Panel::open(BottomPanel::murmel);
    conductor.apply(on);
    QCOMPARE(log, (CallLog { u"play"_s, u"resumeLoFi"_s, u"openPanel murmel"_s }));
    QCOMPARE(panel.items.get(), threeTiles(false, false, false));

    log.clear();
    // The decision built here names no fade length; apply is expected to ask the player for 10.
    conductor.apply(decision(Sounds::fadeOut, u"finish"_s));
    AudioDecision wanted = decision(Sounds::keep, u"untouched"_s, LoFi::keep, u"user play"_s);
    wanted.markLoFiWanted = true;
    conductor.apply(wanted);
    QCOMPARE(log, CallLog { u"fadeOut 10"_s });
}

void tst_AudioConductor::handleTellsTheGuardOfChangedStatesOnly()
{
    CallLog log;
    RecordingPlayer player(log);
    MurmelSliderPanelViewModel panel(threeTiles(false, false, false));
    RecordingPorts ports(log);
    // The facts stay the same for all four events, so the differences in the log come from the
    // events and the conductor's memory.
    ports.facts = { .followsTimer = true };
    AudioConductor conductor(&player, &panel);
    conductor.setPorts(&ports);

    conductor.handle(AudioEvent::appState(AppState::going));
    conductor.handle(AudioEvent::appState(AppState::going));
    conductor.handle(AudioEvent::appState(AppState::idle));
    conductor.handle(AudioEvent::panel(BottomPanel::murmel));
    // A changed state is reported before the facts are gathered, so the facts can already reflect
    // it. The repeated going leaves only its "facts" entry, since nothing changed, and the panel
    // event is not reported because it carries no timer state.
    QCOMPARE(log,
        (CallLog { u"noteTimerState going"_s, u"facts"_s, u"play"_s, u"facts"_s, u"noteTimerState idle"_s,
            u"facts"_s, u"stop"_s, u"facts"_s, u"play"_s }));
}

// setPorts is not called here. Without ports there are no facts to decide on, so handle returns
// nullopt and the player stays untouched.
void tst_AudioConductor::handleWithoutPortsDoesNothing()
{
    CallLog log;
    RecordingPlayer player(log);
    MurmelSliderPanelViewModel panel(threeTiles(true, false, false));
    AudioConductor conductor(&player, &panel);
    QCOMPARE(conductor.handle(AudioEvent::appState(AppState::going)), std::nullopt);
    QCOMPARE(conductor.handle(AudioEvent::tilesEdited()), std::nullopt);
    QVERIFY(log.isEmpty());
    // The going event has left no trace in the memory either, so it would still count as a change
    // once ports are set.
    QCOMPARE(conductor.core(), AudioConductorCore {});
}

void tst_AudioConductor::soundsToggleRoundTrip()
{
    // The ports remember the sounds the way the settings would.
    class RememberingPorts final : public AudioConductorPorts
    {
    public:
        RememberingPorts(CallLog &log, MurmelSliderPanelViewModel &panel)
            : m_log(log)
            , m_panel(panel)
        { }
        // Among these port calls only the opening of the panel is logged; the final log therefore
        // holds player calls and panel openings.
        void openPanel(BottomPanel page) override { m_log << u"openPanel "_s + toString(page); }
        void closePanel() override { }
        void noteTimerState(AppState) override { }
        void pauseLoFi() override { }
        void resumeLoFi() override { }
        // Replaces the whole list, so the memory holds just the sounds of the last switch-off.
        void rememberSounds(const std::vector<Murmel> &sounds) override { recent = sounds; }
        void markLoFiWanted() override { }
        AudioFacts makeAudioFacts(const AudioEvent &) override
        {
            // Reads the tiles from the panel at each call, so the second toggle sees what the
            // first one switched off.
            return { .tiles = m_panel.items.get(), .recentTiles = recent };
        }
        std::vector<Murmel> recent;

    private:
        CallLog &m_log;
        MurmelSliderPanelViewModel &m_panel;
    };

    CallLog log;
    RecordingPlayer player(log);
    MurmelSliderPanelViewModel panel(threeTiles(true, false, true));
    RememberingPorts ports(log, panel);
    AudioConductor conductor(&player, &panel);
    conductor.setPorts(&ports);

    // Rain and river are on: they are stored in recent, all tiles go off and the player stops.
    conductor.handle(AudioEvent::userToggledSounds());
    QCOMPARE(panel.items.get(), threeTiles(false, false, false));
    // Now all tiles are off and two sounds are remembered, so the same event turns exactly those
    // back on and plays.
    conductor.handle(AudioEvent::userToggledSounds());
    QCOMPARE(panel.items.get(), threeTiles(true, false, true));
    QCOMPARE(log, (CallLog { u"stop"_s, u"play"_s }));

    // Empties the memory and, directly on the panel, switches off the tiles that were just
    // restored. No toggle is involved, so nothing is remembered again and the next one can only
    // open the sound page.
    ports.recent.clear();
    panel.applyTiles(threeTiles(false, false, false));
    log.clear();
    conductor.handle(AudioEvent::userToggledSounds());
    QCOMPARE(log, CallLog { u"openPanel murmel"_s });
}

QTEST_GUILESS_MAIN(tst_AudioConductor)
#include "tst_AudioConductor.moc"
