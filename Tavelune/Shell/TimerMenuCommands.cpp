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
    MenuKeyGate *keys = &gate;
    MainViewModel *vm = &model;
    menuShortcut(*add([vm, keys] {
        if (keys->allowsShortcut())
            vm->startPause();
    }),
        ShortcutID::timerStartPause);
    menuShortcut(*add([vm, keys] {
        if (keys->allowsShortcut() && isOneOf(vm->appState(), { AppState::paused, AppState::timeExpired }))
            perform(TimerControlAction::stop);
    }),
        ShortcutID::timerStop);
    menuShortcut(*add([vm] {
        if (vm->appState() == AppState::paused)
            perform(TimerControlAction::restart);
    }),
        ShortcutID::timerRestart);
    addSeparator();
    menuShortcut(*add([vm, keys] {
        if (keys->allowsShortcut() && isOneOf(vm->appState(), { AppState::idle, AppState::paused }))
            vm->breakModeEnabled = !vm->breakModeEnabled();
    }),
        ShortcutID::timerModeSwitch);
    addSeparator();
    menuShortcut(*add([vm, keys] {
        if (keys->allowsArrowShortcut() && isOneOf(vm->appState(), { AppState::idle, AppState::going }))
            perform(TimerControlAction::plus5);
    }),
        ShortcutID::timerPlus5, true);
    menuShortcut(*add([vm, keys] {
        if (keys->allowsArrowShortcut() && isOneOf(vm->appState(), { AppState::idle, AppState::going }))
            perform(TimerControlAction::minus5);
    }),
        ShortcutID::timerMinus5, true);
    connect(&model, &MainViewModel::objectWillChange, this, &TimerMenuCommands::refresh);
    refresh();
}

void TimerMenuCommands::updateTitles()
{
    const char *startPauseKey = "menu_timer_start";
    if (m_model.appState() == AppState::going)
        startPauseKey = "menu_timer_pause";
    else if (m_model.appState() == AppState::timeExpired)
        startPauseKey = "menu_timer_stop";
    startPause().setText(MoreUI::localized(QString::fromLatin1(startPauseKey)));
    stop().setText(MoreUI::localized(QStringLiteral("menu_timer_stop")));
    restart().setText(MoreUI::localized(QStringLiteral("menu_timer_restart")));
    modeSwitch().setText(MoreUI::localized(m_model.breakModeEnabled() ? QStringLiteral("menu_timer_switch_to_focus")
                                                                      : QStringLiteral("menu_timer_switch_to_break")));
    plus5().setText(MoreUI::localized(QStringLiteral("menu_timer_plus5")));
    minus5().setText(MoreUI::localized(QStringLiteral("menu_timer_minus5")));
}

} // namespace Tavelune
