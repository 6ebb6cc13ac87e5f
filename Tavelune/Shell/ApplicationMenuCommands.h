#pragma once

#include "Tavelune/Shell/CommandMenu.h"

#include <functional>

namespace Tavelune {

// The application menu: About, the credits, the update check, Settings (Ctrl+,)
// and Quit (Ctrl+Q). `window` gives the window its dialogs belong to (the main
// panel) or none; `quit` ends the program the normal way.
class ApplicationMenuCommands final : public CommandMenu
{
    Q_OBJECT
public:
    ApplicationMenuCommands(std::function<QWidget *()> window, std::function<void()> quit, QObject *parent = nullptr);

    QAction &about() const { return *actions().at(0); }
    QAction &credits() const { return *actions().at(1); }
    QAction &checkForUpdates() const { return *actions().at(2); }
    QAction &settings() const { return *actions().at(3); }
    QAction &quit() const { return *actions().at(4); }

protected:
    void updateTitles() override;
};

} // namespace Tavelune
