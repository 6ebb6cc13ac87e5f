#pragma once

#include "Tavelune/Shell/ApplicationMenuCommands.h"
#include "Tavelune/Shell/AudioMenuCommands.h"
#include "Tavelune/Shell/EditMenuCommands.h"
#include "Tavelune/Shell/HelpMenuCommands.h"
#include "Tavelune/Shell/TimerMenuCommands.h"
#include "Tavelune/Shell/ViewMenuCommands.h"

class QMenu;
class QWidget;

namespace Tavelune {

// The program's menu commands: the Timer, Audio and View menus, the application
// menu, the Edit menu and the Help menu. There is no menu bar: they are submenus
// of the panel's gear menu (Timer, Audio, View and Help also of the tray item's
// menu), and the keys of them all act in the main panel. Made on first use; main thread.
class AppCommands final : public QObject
{
    Q_OBJECT
public:
    static AppCommands &shared();

    AppCommands(MainViewModel &model, MenuKeyGate &gate, AudioMute &mute, MurmelSliderPanelViewModel &tiles,
        MainWindowModeController &windowMode, std::function<void()> quit, QObject *parent = nullptr);

    TimerMenuCommands &timer() { return m_timer; }
    AudioMenuCommands &audio() { return m_audio; }
    ViewMenuCommands &view() { return m_view; }
    EditMenuCommands &edit() { return m_edit; }
    ApplicationMenuCommands &application() { return m_application; }
    HelpMenuCommands &help() { return m_help; }

    // Appends the three submenus, Timer, Audio and View.
    void addMenusTo(QMenu &menu);
    void installShortcuts(QWidget &window) const;

private:
    TimerMenuCommands m_timer;
    AudioMenuCommands m_audio;
    ViewMenuCommands m_view;
    EditMenuCommands m_edit;
    ApplicationMenuCommands m_application;
    HelpMenuCommands m_help;
};

} // namespace Tavelune
