#pragma once

#include "Tavelune/Shell/CommandMenu.h"

namespace Tavelune {

class MainViewModel;
class MenuKeyGate;

// The Timer menu: start or pause, stop, restart, the focus/break switch and
// the five-minute steps. Bare keys ask the key gate before they act.
class TimerMenuCommands final : public CommandMenu
{
    Q_OBJECT
public:
    TimerMenuCommands(MainViewModel &model, MenuKeyGate &gate, QObject *parent = nullptr);

    QAction &startPause() const { return *actions().at(0); }
    QAction &stop() const { return *actions().at(1); }
    QAction &restart() const { return *actions().at(2); }
    QAction &modeSwitch() const { return *actions().at(3); }
    QAction &plus5() const { return *actions().at(4); }
    QAction &minus5() const { return *actions().at(5); }

protected:
    void updateTitles() override;

private:
    MainViewModel &m_model;
};

} // namespace Tavelune
