#pragma once

#include "Tavelune/Shell/CommandMenu.h"

#include <functional>

namespace Tavelune {

// The Help menu: What's New, the shortcuts window (Ctrl+/), the web site, a
// feature request and support. `window` gives the window its dialogs belong
// to (the main panel) or none.
class HelpMenuCommands final : public CommandMenu
{
    Q_OBJECT
public:
    explicit HelpMenuCommands(std::function<QWidget *()> window, QObject *parent = nullptr);

    QAction &whatsNew() const { return *actions().at(0); }
    QAction &shortcuts() const { return *actions().at(1); }
    QAction &website() const { return *actions().at(2); }
    QAction &requestFeature() const { return *actions().at(3); }
    QAction &contactSupport() const { return *actions().at(4); }

protected:
    void updateTitles() override;
};

} // namespace Tavelune
