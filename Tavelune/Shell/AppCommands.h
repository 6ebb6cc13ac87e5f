#pragma once

#include "Tavelune/Shell/AudioMenuCommands.h"
#include "Tavelune/Shell/EditMenuCommands.h"
#include "Tavelune/Shell/TimerMenuCommands.h"
#include "Tavelune/Shell/ViewMenuCommands.h"

class QMenu;
class QWidget;

namespace Tavelune {

// The program's menu commands: the Timer, Audio and View menus, and the Edit
// menu. There is no menu bar: they are submenus of the panel's gear menu (the
// first three also of the tray item's menu), and their keys act in the main
// panel. Made on first use; main thread.
class AppCommands final : public QObject
{
    Q_OBJECT
public:
    static AppCommands &shared();

    AppCommands(MainViewModel &model, MenuKeyGate &gate, AudioMute &mute, MurmelSliderPanelViewModel &tiles,
        MainWindowModeController &windowMode, QObject *parent = nullptr);

    TimerMenuCommands &timer() { return m_timer; }
    AudioMenuCommands &audio() { return m_audio; }
    ViewMenuCommands &view() { return m_view; }
    EditMenuCommands &edit() { return m_edit; }

    // Appends the three submenus, Timer, Audio and View.
    void addMenusTo(QMenu &menu);
    void installShortcuts(QWidget &window) const;

private:
    TimerMenuCommands m_timer;
    AudioMenuCommands m_audio;
    ViewMenuCommands m_view;
    EditMenuCommands m_edit;
};

} // namespace Tavelune
