/*
 * Tests the menu commands against a real view model, both by triggering actions directly and by
 * sending keys to a shown window. Each test builds its own Commands, which bundles the model, the
 * key gate, the sound tiles and the commands, and brings the timer into a named state where
 * needed. Checks then read the model, the action's text, mark or enabled state, or calls noted by
 * callbacks. Audio mute and the main menu actions are shared by the whole process, so tests that
 * use them read the starting value or install a counting object first.
 */
#include "Tavelune/Timer/tests/TimerTestEnvironment.h"

#include "Tavelune/MainWindow/MainMenuActions.h"
#include "Tavelune/MainWindow/SingletonWindow.h"
#include "Tavelune/Shell/AppCommands.h"
#include "Tavelune/Shortcuts/ShortcutsView.h"
#include "Tavelune/Shell/LayoutIndependentKeys.h"
#include "Tavelune/Shell/MenuKeyGate.h"
#include "Tavelune/Sound/MurmelSliderPanelViewModel.h"
#include "Tavelune/Timer/Ports/AudioMute.h"

#include "LoFiPlayerKit/LoFiTransport.h"
#include "MoreUI/Localization/Localized.h"

#include <QAction>
#include <QMenu>
#include <QTest>

using namespace Tavelune;
using namespace TimerTest;

namespace {

// Looks the text up by the same key as the menus do, so the comparisons hold in whatever language
// the tests run.
QString text(const char *key)
{
    return MoreUI::localized(QString::fromLatin1(key));
}

// The commands on a view model of their own, in a window where their keys act.
struct Commands
{
    // The body runs once all members exist, so it may use window although that is declared last.
    Commands()
        : vm(rig.makeViewModel())
    {
        rig.visibility.isVisible = true;
        commands.installShortcuts(window);
        window.resize(200, 100);
        window.show();
        window.activateWindow();
    }

    // Brings the timer into `state` ("idle", "idle at 5 min", "going", "paused", "expired").
    void enter(const QString &state)
    {
        // Both idle states return at the next check without starting the timer; this one only sets
        // the shorter time first.
        if (state == u"idle at 5 min")
            vm.applyPickedMinutes(5);
        if (state.startsWith(u"idle"))
            return;
        vm.startPause();
        Rig::settle();
        if (state == u"paused") {
            vm.startPause();
        } else if (state == u"expired") {
            // 1500 seconds are 25 minutes, a full countdown; the extra tick of 0.1 seconds goes
            // past its end.
            rig.tickAfter(1500);
            rig.tickAfter(0.1);
        }
        Rig::settle();
    }

    // What a timer command may change.
    QString fingerprint() const
    {
        // Joins the state, the break mode and the countdown base. Changes elsewhere, such as the
        // open page, do not show here and need a check of their own.
        return QStringLiteral("%1 %2 %3")
            .arg(appStateName(vm.appState()))
            .arg(vm.breakModeEnabled())
            .arg(vm.cdTimer().countDownBase());
    }

    // QAction::trigger() does nothing on a disabled action, so a test of a command's own refusal
    // needs the action enabled.
    void trigger(QAction &action)
    {
        action.trigger();
        Rig::settle();
    }

    // The order of the members matters: vm comes from rig, and commands is built from vm, gate,
    // tiles and rig, so those come first. Destruction runs backwards, with the window going first
    // and rig last.
    Rig rig;
    MainViewModel &vm;
    MenuKeyGate gate;
    // The two flags differ on purpose: the title test later sets both to true and expects another
    // wording.
    MurmelSliderPanelViewModel tiles { { { Murmel::rain, 0.4f, false }, { Murmel::fire, 0.4f, true } } };
    int quits = 0;
    // Quitting only raises a counter, so the quit key can be pressed without ending the test run.
    AppCommands commands { vm, gate, AudioMute::shared(), tiles, *rig.modes, [this] { ++quits; } };
    QWidget window;
};

} // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase() first. A slot
// ending in _data supplies the rows for the test of the same name.
class tst_AppCommands : public QObject
{
    Q_OBJECT
private slots:
    // Sends standard paths to test locations before the first view model is made, so the user's
    // own files are left alone.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void timerItemsActInTheirStatesOnly_data();
    void timerItemsActInTheirStatesOnly();
    void openMenusFollowTheState();
    void bareKeysAskTheGate();
    void titlesFollowWhatTheyAct_on();
    void keysActInThePanel();
    void audioItemsDriveTheTransport();
    void pageItemsOpenAndClose();
    void aLatinCopyOfAnotherLayoutsKeyReachesTheCommands();
    void menusHoldTheSameActions();
    void everyKeyTheMenusShowActsInThePanel();
    void quitAndSettingsKeysActInThePanel();
};

// Crosses five states with five items into 25 rows. The first two states differ in one value only:
// with 5 minutes picked, minus5 no longer acts.
void tst_AppCommands::timerItemsActInTheirStatesOnly_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("acts");
    const std::pair<const char *, std::array<bool, 5>> rows[] {
        // state, then whether stop, restart, mode switch, +5, -5 act
        { "idle", { false, false, true, true, true } },
        { "idle at 5 min", { false, false, true, true, false } },
        { "going", { false, false, false, true, true } },
        { "paused", { true, true, true, false, false } },
        { "expired", { true, false, false, false, false } },
    };
    const char *items[] { "stop", "restart", "mode", "plus5", "minus5" };
    for (const auto &[state, acts] : rows) {
        // The row name puts the item first, as in "stop paused". Qt Test stores a plain character
        // string as a QString, which fits the type of the item column.
        for (int i = 0; i < 5; ++i)
            QTest::addRow("%s %s", items[i], state) << QString::fromLatin1(state) << items[i] << acts[size_t(i)];
    }
}

// Checks one item in one state in two ways: whether an open menu enables it, and whether
// triggering it changes the timer. For "stop going" the open menu disables stop, closing enables
// it again, and triggering it leaves the fingerprint as it was.
void tst_AppCommands::timerItemsActInTheirStatesOnly()
{
    QFETCH(QString, state);
    QFETCH(QString, item);
    QFETCH(bool, acts);
    Commands c;
    c.enter(state);
    TimerMenuCommands &timer = c.commands.timer();
    // The last branch takes any other name as minus5, so a new item in the table needs a branch
    // here.
    QAction &action = item == u"stop" ? timer.stop()
        : item == u"restart"          ? timer.restart()
        : item == u"mode"             ? timer.modeSwitch()
        : item == u"plus5"            ? timer.plus5()
                                      : timer.minus5();
    // An open menu shows the item enabled exactly where it acts; closed, its
    // key stays live in the panel.
    QMenu gear;
    QMenu *menu = timer.addTo(gear);
    // The signals are emitted by hand, which stands for opening and closing without putting a menu
    // on the screen.
    emit menu->aboutToShow();
    QCOMPARE(action.isEnabled(), acts);
    emit menu->aboutToHide();
    QVERIFY(action.isEnabled());
    // Taken after the state is reached, so only the trigger can account for a difference.
    const QString before = c.fingerprint();
    c.trigger(action);
    QCOMPARE(c.fingerprint() != before, acts);
}

// An item disabled in an open menu is enabled again there once the state lets it act.
void tst_AppCommands::openMenusFollowTheState()
{
    Commands c;
    TimerMenuCommands &timer = c.commands.timer();
    QMenu gear;
    QMenu *menu = timer.addTo(gear);
    emit menu->aboutToShow();
    QVERIFY(!timer.stop().isEnabled() && !timer.restart().isEnabled());
    // The menu is still open while the timer goes from idle to paused, so the items must be
    // updated without another aboutToShow().
    c.enter(QStringLiteral("paused"));
    QVERIFY(timer.stop().isEnabled() && timer.restart().isEnabled());
    QVERIFY(!timer.plus5().isEnabled());
    // Restart sets the countdown going, a state in which restart itself does not act, so the open
    // menu disables it at once.
    c.trigger(timer.restart());
    QVERIFY(!timer.restart().isEnabled());
    emit menu->aboutToHide();
    QVERIFY(timer.restart().isEnabled());

    // A menu deleted while open leaves the keys live as well.
    auto *dropped = new QMenu;
    // The timer is still going, so opening this menu disables restart again. No aboutToHide()
    // follows; the deletion alone has to bring the key back.
    emit timer.addTo(*dropped)->aboutToShow();
    QVERIFY(!timer.restart().isEnabled());
    delete dropped;
    QVERIFY(timer.restart().isEnabled());
}

// Covers the gate's two flags one after the other. Typing holds back start/pause, stop, mode
// switch and the stats page; moving through a list holds back plus5 but not start/pause.
void tst_AppCommands::bareKeysAskTheGate()
{
    Commands c;
    // All three timer items below act in the paused state, so an unchanged fingerprint shows that
    // the gate refused them.
    c.enter(QStringLiteral("paused"));
    c.gate.isTyping = true;
    const QString paused = c.fingerprint();
    for (QAction *action : { &c.commands.timer().startPause(), &c.commands.timer().stop(),
             &c.commands.timer().modeSwitch(), &c.commands.view().stats() })
        c.trigger(*action);
    QCOMPARE(c.fingerprint(), paused);
    // The fingerprint leaves out the page, so the stats item is checked here.
    QVERIFY(c.vm.showBottomPanel() == BottomPanel::none);
    // Restart asks no gate.
    c.trigger(c.commands.timer().restart());
    QCOMPARE(c.vm.appState(), AppState::going);

    // A focused list holds the arrows only.
    c.gate.isTyping = false;
    c.gate.isNavigatingList = true;
    // The timer is going, where plus5 would otherwise change the base; an equal base therefore
    // means a refusal.
    const double base = c.vm.cdTimer().countDownBase();
    c.trigger(c.commands.timer().plus5());
    QCOMPARE(c.vm.cdTimer().countDownBase(), base);
    c.trigger(c.commands.timer().startPause());
    QCOMPARE(c.vm.appState(), AppState::paused);
}

// Follows the items whose text depends on state: start/pause through idle and expired, then the
// sounds, favourite and mute items. Each text names what the next trigger would do.
void tst_AppCommands::titlesFollowWhatTheyAct_on()
{
    Commands c;
    TimerMenuCommands &timer = c.commands.timer();
    QCOMPARE(timer.startPause().text(), text("menu_timer_start"));
    QCOMPARE(timer.modeSwitch().text(), text("menu_timer_switch_to_break"));
    c.enter(QStringLiteral("expired"));
    QCOMPARE(timer.startPause().text(), text("menu_timer_stop"));
    // Start/pause stops a countdown that has run out.
    c.trigger(timer.startPause());
    QCOMPARE(c.vm.appState(), AppState::idle);

    AudioMenuCommands &audio = c.commands.audio();
    QCOMPARE(audio.item(AudioMenuCommands::sounds).text(), text("menu_audio_sounds_off"));
    // The tiles started with one flag false and one true. With both true the item changes from its
    // "off" to its "on" text.
    c.tiles.items = std::vector<MurmelCnfg> { { Murmel::rain, 0.4f, true }, { Murmel::fire, 0.4f, true } };
    QCOMPARE(audio.item(AudioMenuCommands::sounds).text(), text("menu_audio_sounds_on"));
    c.vm.lofiTransport().isCurrentFavorite = true;
    QCOMPARE(audio.item(AudioMenuCommands::favorite).text(), text("menu_audio_favorite_remove"));
    // Mute is shared by the whole process, so its starting value is read rather than assumed.
    const bool muted = AudioMute::shared().isMuted();
    c.trigger(audio.item(AudioMenuCommands::muteItem));
    QCOMPARE(AudioMute::shared().isMuted(), !muted);
    // If sound was muted at first, the trigger has unmuted it and the item now offers to mute, and
    // the other way round.
    QCOMPARE(audio.item(AudioMenuCommands::muteItem).text(), text(muted ? "menu_audio_mute" : "menu_audio_unmute"));
}

void tst_AppCommands::keysActInThePanel()
{
    Commands c;
    // The shortcuts belong to this window and need it active; a key sent earlier could be lost.
    QVERIFY(QTest::qWaitForWindowActive(&c.window));
    QTest::keyClick(&c.window, Qt::Key_Space);
    Rig::settle();
    QCOMPARE(c.vm.appState(), AppState::going);
    // S stops only a paused countdown.
    QTest::keyClick(&c.window, Qt::Key_S);
    Rig::settle();
    QCOMPARE(c.vm.appState(), AppState::going);
    // Space pauses the countdown, and the pause must take effect at once: S follows without a
    // settle in between and has to find the timer paused.
    QTest::keyClick(&c.window, Qt::Key_Space);
    QTest::keyClick(&c.window, Qt::Key_S);
    Rig::settle();
    QCOMPARE(c.vm.appState(), AppState::idle);
    QTest::keyClick(&c.window, Qt::Key_2);
    QVERIFY(c.vm.showBottomPanel() == BottomPanel::murmel);
    Rig::settle();
}

// The callbacks note each call in order, so one comparison at the end shows which commands reached
// the transport and with what arguments.
void tst_AppCommands::audioItemsDriveTheTransport()
{
    Commands c;
    LoFiPlayerKit::LoFiTransport &transport = c.vm.lofiTransport();
    QStringList calls;
    transport.onPrev = [&] { calls << "prev"; };
    transport.onNext = [&] { calls << "next"; };
    // The argument tells where the request came from; the menu command passes "shortcut", which
    // the expected list checks.
    transport.onToggleFavorite = [&](const QString &source) {
        calls << "favourite " + source;
        return LoFiPlayerKit::LoFiTransport::FavoriteToggle {};
    };
    transport.onSeekBy = [&](double by) {
        calls << QStringLiteral("seek %1").arg(by);
        return true;
    };
    transport.onStepRate = [&](bool faster) {
        calls << (faster ? "faster" : "slower");
        return 1.0;
    };
    AudioMenuCommands &audio = c.commands.audio();
    for (auto item : { AudioMenuCommands::prevTrack, AudioMenuCommands::favorite, AudioMenuCommands::back15,
             AudioMenuCommands::forward15, AudioMenuCommands::faster })
        c.trigger(audio.item(item));
    // With navigation locked, the next two triggers must add nothing. The onNext callback is set
    // so that a call slipping through would show as "next".
    transport.isTrackNavigationLocked = true;
    c.trigger(audio.item(AudioMenuCommands::prevTrack));
    c.trigger(audio.item(AudioMenuCommands::nextTrack));
    // Without a player's callbacks the commands do nothing.
    c.trigger(audio.item(AudioMenuCommands::playlist));
    c.trigger(audio.item(AudioMenuCommands::fromStart));
    // Five entries for the five triggers made before the lock; the four after it leave no trace.
    QCOMPARE(calls, (QStringList { "prev", "favourite shortcut", "seek -15", "seek 15", "faster" }));
}

void tst_AppCommands::pageItemsOpenAndClose()
{
    Commands c;
    ViewMenuCommands &view = c.commands.view();
    c.trigger(view.stats());
    QVERIFY(c.vm.showBottomPanel() == BottomPanel::stats);
    QVERIFY(view.stats().isChecked());
    // Goes from stats to sounds without closing first: one page replaces the other, and the mark
    // moves with it.
    c.trigger(view.sounds());
    QVERIFY(c.vm.showBottomPanel() == BottomPanel::murmel);
    QVERIFY(!view.stats().isChecked());
    QVERIFY(view.sounds().isChecked());
    // The open page's item closes it, and its mark goes.
    c.trigger(view.sounds());
    QVERIFY(c.vm.showBottomPanel() == BottomPanel::none);
    QVERIFY(!view.sounds().isChecked());

    // Triggering flips the check state first and the command copies it to the controller, so the
    // first trigger pins and the second unpins.
    c.trigger(view.keepOnTop());
    QVERIFY(c.rig.modes->isPinned());
    QVERIFY(view.keepOnTop().isChecked());
    c.trigger(view.keepOnTop());
    QVERIFY(!c.rig.modes->isPinned());
}

// Feeds key events made by hand to remapped() and checks its three outcomes: taken when a command
// ran, translated when a Latin copy should go on, unchanged when the event is left as it is.
void tst_AppCommands::aLatinCopyOfAnotherLayoutsKeyReachesTheCommands()
{
    Commands c;
    int faster = 0;
    c.vm.lofiTransport().onStepRate = [&](bool up) {
        // Adds 1 only for a step up; a request to go slower would leave the count alone.
        faster += up;
        return 1.0;
    };
    // On a Cyrillic layout Shift and the period key type "Ю"; key code 60 is the
    // period key of the Latin layout.
    const LayoutIndependentKeys::Translator latin
        = [](quint32 code) { return code == 60 ? std::optional(QChar(u'.')) : std::nullopt; };
    // The key is the Cyrillic letter, while the native scan code 60 names the physical key. The
    // translator sees only that code.
    const QKeyEvent yu(QEvent::KeyPress, 0x42e, Qt::ShiftModifier, 60, 0, 0, QStringLiteral("Ю"));
    // The third argument says whether the user is typing. With false, the Latin copy reaches the
    // command that plays faster, so the count becomes 1.
    QCOMPARE(LayoutIndependentKeys::remapped(yu, c.window, false, latin).kind,
        LayoutIndependentKeys::Result::Kind::taken);
    QCOMPARE(faster, 1);

    // A key no command takes goes on as its Latin copy.
    const QKeyEvent ze(QEvent::KeyPress, 0x437, Qt::NoModifier, 60, 0, 0, QStringLiteral("з"));
    const auto copy = LayoutIndependentKeys::remapped(ze, c.window, false, latin);
    // A plain period belongs to no command here, so the caller gets a copy with both the key and
    // the text replaced.
    QCOMPARE(copy.kind, LayoutIndependentKeys::Result::Kind::translated);
    QCOMPARE(copy.copy->key(), int(Qt::Key_Period));
    QCOMPARE(copy.copy->text(), QStringLiteral("."));

    // Left alone: while typing, with Ctrl, an ASCII key, and a key with no Latin character.
    QCOMPARE(LayoutIndependentKeys::remapped(yu, c.window, true, latin).kind,
        LayoutIndependentKeys::Result::Kind::unchanged);
    const QKeyEvent withCtrl(QEvent::KeyPress, 0x42e, Qt::ControlModifier | Qt::ShiftModifier, 60, 0, 0,
        QStringLiteral("Ю"));
    QCOMPARE(LayoutIndependentKeys::remapped(withCtrl, c.window, false, latin).kind,
        LayoutIndependentKeys::Result::Kind::unchanged);
    const QKeyEvent ascii(QEvent::KeyPress, Qt::Key_Greater, Qt::ShiftModifier, 60, 0, 0, QStringLiteral(">"));
    QCOMPARE(LayoutIndependentKeys::remapped(ascii, c.window, false, latin).kind,
        LayoutIndependentKeys::Result::Kind::unchanged);
    // Code 61 is one the translator does not know, so it answers nothing and there is no Latin
    // copy to try.
    const QKeyEvent unknown(QEvent::KeyPress, 0x437, Qt::NoModifier, 61, 0, 0, QStringLiteral("з"));
    QCOMPARE(LayoutIndependentKeys::remapped(unknown, c.window, false, latin).kind,
        LayoutIndependentKeys::Result::Kind::unchanged);
    // Still 1: none of the events after the first one ran the command.
    QCOMPARE(faster, 1);
}

// Fills two parent menus from one set of commands and expects the same action objects in both, so
// that state and text set on an action show wherever it appears.
void tst_AppCommands::menusHoldTheSameActions()
{
    Commands c;
    QMenu first;
    QMenu second;
    c.commands.addMenusTo(first);
    c.commands.addMenusTo(second);
    // Only the timer, audio and view menus are added here, in that order; the indexes below depend
    // on it.
    QCOMPARE(first.actions().size(), 3);
    QCOMPARE(first.actions().at(0)->text(), text("menu_timer_title"));
    QMenu *timer = first.actions().at(0)->menu();
    QMenu *again = second.actions().at(0)->menu();
    QVERIFY(timer->actions().contains(&c.commands.timer().startPause()));
    // Separators are left out because each menu has its own, which would make the lists differ.
    const auto items = [](QMenu *menu) {
        QList<QAction *> found = menu->actions();
        found.removeIf([](QAction *action) { return action->isSeparator(); });
        return found;
    };
    QCOMPARE(items(timer), items(again));
    // Six items and two separators.
    QCOMPARE(timer->actions().size(), 8);
    QCOMPARE(first.actions().at(1)->menu()->actions().size(), 12 + 4);
    // Three pages and the keep-on-top switch, with one separator between them.
    QCOMPARE(first.actions().at(2)->menu()->actions().size(), 4 + 1);
}

namespace {

// Counts requests for the settings instead of opening a window, so the settings key can be pressed
// during a test.
class CountingMenuActions final : public MainMenuActions
{
public:
    void openSettings(QWidget *, std::optional<int>) override { ++settings; }
    int settings = 0;
};

} // namespace

// Each key a menu shows next to an item runs that item when pressed in the
// panel: no key lives only inside an open menu, and no two items share one.
void tst_AppCommands::everyKeyTheMenusShowActsInThePanel()
{
    // Installed before any key is pressed, since one of the keys asks for the settings.
    MainMenuActions::setShared(std::make_shared<CountingMenuActions>());
    Commands c;
    QVERIFY(QTest::qWaitForWindowActive(&c.window));
    CommandMenu *const menus[] { &c.commands.timer(), &c.commands.audio(), &c.commands.view(), &c.commands.edit(),
        &c.commands.application(), &c.commands.help() };
    // Counts the keys tried, so the test cannot pass by finding menus without shortcuts.
    int shown = 0;
    for (CommandMenu *menu : menus) {
        for (QAction *action : menu->actions()) {
            if (action->shortcut().isEmpty())
                continue;
            ++shown;
            int triggered = 0;
            // Counts triggers of this action only. Were a key shared by two items, Qt would treat
            // it as ambiguous and trigger neither, leaving the count at 0.
            const auto counting = connect(action, &QAction::triggered, this, [&] { ++triggered; });
            // An earlier key may have opened a window that took the focus, as the shortcuts window
            // does; this window has to be active again before the next key.
            if (!c.window.isActiveWindow()) {
                c.window.show();
                c.window.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&c.window));
            }
            QTest::keySequence(&c.window, action->shortcut());
            disconnect(counting);
            QVERIFY2(triggered == 1, qPrintable(action->text() + u' ' + action->shortcut().toString()));
            Rig::settle();
        }
    }
    QVERIFY(shown > 20);
    // Removes the counting object, so the next test does not start with it.
    MainMenuActions::setShared(nullptr);
}

// Presses three keys with Ctrl and checks that each has its effect: the quit callback runs, the
// settings are asked for, and the shortcuts window appears.
void tst_AppCommands::quitAndSettingsKeysActInThePanel()
{
    // A pointer is kept here as well, so the counter can be read after the key press.
    auto actions = std::make_shared<CountingMenuActions>();
    MainMenuActions::setShared(actions);
    Commands c;
    QVERIFY(QTest::qWaitForWindowActive(&c.window));
    QTest::keyClick(&c.window, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(c.quits, 1);
    QTest::keyClick(&c.window, Qt::Key_Comma, Qt::ControlModifier);
    QCOMPARE(actions->settings, 1);
    QTest::keyClick(&c.window, Qt::Key_Slash, Qt::ControlModifier);
    // Retries for a while, since the window may take a moment to show; the first half guards
    // against there being no window yet.
    QTRY_VERIFY(shortcutsWindow().window() && shortcutsWindow().window()->isVisible());
    shortcutsWindow().window()->close();
    MainMenuActions::setShared(nullptr);
}

QTEST_MAIN(tst_AppCommands)
#include "tst_AppCommands.moc"
