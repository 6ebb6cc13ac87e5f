/*
 * Builds the Timer menu from the timer model's state. Each command pairs a handler with a
 * shortcut, and the state conditions are read from the model at the time of the call, not stored.
 * Changes in the model refresh the menu, while countdown ticks do so only when it is open. The
 * accessors find commands by position, so the order in which the constructor adds them is part of
 * the class's contract.
 */
#include "Tavelune/Shell/TimerMenuCommands.h"

#include "Tavelune/Shell/MenuKeyGate.h"
#include "Tavelune/Shell/MenuShortcut.h"
#include "Tavelune/Timer/MainViewModel.h"
#include "Tavelune/Timer/TimerControlAction.h"

#include "MoreUI/Localization/Localized.h"

#include <QAction>

namespace Tavelune {

namespace {

bool isOneOf(AppState state, std::initializer_list<AppState> states)
{
    return std::find(states.begin(), states.end(), state) != states.end();
}

} // namespace

TimerMenuCommands::TimerMenuCommands(MainViewModel &model, MenuKeyGate &gate, QObject *parent)
    : CommandMenu(QStringLiteral("menu_timer_title"), parent)
    , m_model(model)
{
    // The handlers keep these plain pointers, so the model and the gate must outlive the menu's
    // actions.
    MenuKeyGate *keys = &gate;
    MainViewModel *vm = &model;
    menuShortcut(*add([vm, keys] {
        if (keys->allowsShortcut())
            vm->startPause();
    }),
        ShortcutID::timerStartPause);
    // The same condition is given to add and tested again in the handler, so a trigger that
    // arrives while the timer is idle or going does nothing.
    const auto stops = [vm] { return isOneOf(vm->appState(), { AppState::paused, AppState::timeExpired }); };
    menuShortcut(*add(
                     [keys, stops] {
                         if (keys->allowsShortcut() && stops())
                             perform(TimerControlAction::stop);
                     },
                     stops),
        ShortcutID::timerStop);
    const auto restarts = [vm] { return vm->appState() == AppState::paused; };
    // Unlike the other handlers, this one does not ask the key gate; the paused state is its only
    // condition.
    menuShortcut(*add(
                     [restarts] {
                         if (restarts())
                             perform(TimerControlAction::restart);
                     },
                     restarts),
        ShortcutID::timerRestart);
    addSeparator();
    const auto switchesMode = [vm] { return isOneOf(vm->appState(), { AppState::idle, AppState::paused }); };
    menuShortcut(*add(
                     [vm, keys, switchesMode] {
                         // The member is read by calling it and written by assignment, so this
                         // line flips the mode.
                         if (keys->allowsShortcut() && switchesMode())
                             vm->breakModeEnabled = !vm->breakModeEnabled();
                     },
                     switchesMode),
        ShortcutID::timerModeSwitch);
    addSeparator();
    // One pass per direction: the signed delta (5 or -5) serves the condition, the action is what
    // the handler performs. Both are captured by value, since the loop's variables end with each
    // pass.
    for (const auto &[action, delta, id] : { std::tuple(TimerControlAction::plus5, 5, ShortcutID::timerPlus5),
             std::tuple(TimerControlAction::minus5, -5, ShortcutID::timerMinus5) }) {
        const auto steps = [vm, delta] { return vm->plusMinusApplies(delta); };
        // The steps ask allowsArrowShortcut, where the other gated commands ask allowsShortcut,
        // and act only in the idle and going states.
        menuShortcut(*add(
                         [vm, keys, action] {
                             if (keys->allowsArrowShortcut()
                                 && isOneOf(vm->appState(), { AppState::idle, AppState::going }))
                                 perform(action);
                         },
                         steps),
            id, true);
    }
    // Covers changes of state and mode, on which the conditions and titles depend, whether the
    // menu is open or not.
    connect(&model, &MainViewModel::objectWillChange, this, &TimerMenuCommands::refresh);
    // A running countdown's remaining time decides whether five minutes can go;
    // it matters only to an open menu, so a closed one costs the tick nothing.
    connect(&model.cdTimer(), &CountDownTimer::objectWillChange, this, [this] {
        if (isOpen())
            refresh();
    });
    refresh();
}

void TimerMenuCommands::updateTitles()
{
    // The first command's title follows the state: pause while going, stop once the time has
    // expired, and start otherwise, which includes paused.
    const char *startPauseKey = "menu_timer_start";
    if (m_model.appState() == AppState::going)
        startPauseKey = "menu_timer_pause";
    else if (m_model.appState() == AppState::timeExpired)
        startPauseKey = "menu_timer_stop";
    startPause().setText(MoreUI::localized(QString::fromLatin1(startPauseKey)));
    stop().setText(MoreUI::localized(QStringLiteral("menu_timer_stop")));
    restart().setText(MoreUI::localized(QStringLiteral("menu_timer_restart")));
    // The title names the mode the command leads to, not the current one: with break mode on it
    // offers focus.
    modeSwitch().setText(MoreUI::localized(m_model.breakModeEnabled() ? QStringLiteral("menu_timer_switch_to_focus")
                                                                      : QStringLiteral("menu_timer_switch_to_break")));
    plus5().setText(MoreUI::localized(QStringLiteral("menu_timer_plus5")));
    minus5().setText(MoreUI::localized(QStringLiteral("menu_timer_minus5")));
}

} // namespace Tavelune
