#pragma once

#include "Tavelune/MainWindow/BottomPanel.h"
#include "Tavelune/Shell/CommandMenu.h"

namespace Tavelune {

class MainViewModel;
class MainWindowModeController;
class MenuKeyGate;

// The View items: the three pages under the timer, each opening its page or
// closing it when it is the one open, and the keep-on-top switch.
class ViewMenuCommands final : public CommandMenu
{
    Q_OBJECT
public:
    ViewMenuCommands(MainViewModel &model, MainWindowModeController &windowMode, MenuKeyGate &gate,
        QObject *parent = nullptr);

    QAction &lofi() const { return *actions().at(0); }
    QAction &sounds() const { return *actions().at(1); }
    QAction &stats() const { return *actions().at(2); }
    QAction &keepOnTop() const { return *actions().at(3); }

protected:
    void updateTitles() override;

private:
    MainViewModel &m_model;
    MainWindowModeController &m_windowMode;
};

} // namespace Tavelune
