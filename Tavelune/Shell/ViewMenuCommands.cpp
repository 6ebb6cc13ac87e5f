/*
 * Builds the View items as checkable actions and keeps their marks in step with the view model and
 * the window mode controller. A page item first asks the key gate, then writes the page to the
 * model; the pin item writes straight to the controller. The marks are set from what those two
 * objects report, so a page changed elsewhere shows up in the menu too.
 */
#include "Tavelune/Shell/ViewMenuCommands.h"

#include "Tavelune/MainWindow/MainWindowModeController.h"
#include "Tavelune/Shell/MenuKeyGate.h"
#include "Tavelune/Shell/MenuShortcut.h"
#include "Tavelune/Timer/MainViewModel.h"

#include "MoreUI/Localization/Localized.h"

#include <QAction>

namespace Tavelune {

// The order of the add calls matters: the header's accessors find their actions by position, 0 to
// 3, and the separator takes no position.
ViewMenuCommands::ViewMenuCommands(
    MainViewModel &model, MainWindowModeController &windowMode, MenuKeyGate &gate, QObject *parent)
    : CommandMenu(QStringLiteral("menu_view_title"), parent)
    , m_model(model)
    , m_windowMode(windowMode)
{
    MainViewModel *vm = &model;
    MenuKeyGate *keys = &gate;
    const auto page = [this, vm, keys](BottomPanel panel, ShortcutID id) {
        QAction *action = add([vm, keys, panel] {
            if (!keys->allowsShortcut())
                return;
            // With the stats page open, stats writes none and closes it, while sounds replaces it
            // with murmel.
            vm->showBottomPanel = vm->showBottomPanel() == panel ? BottomPanel::none : panel;
        });
        action->setCheckable(true);
        menuShortcut(*action, id);
        // The check mark follows the page, not the click.
        connect(action, &QAction::triggered, this, &ViewMenuCommands::refresh);
    };
    page(BottomPanel::lofi, ShortcutID::viewLoFi);
    page(BottomPanel::murmel, ShortcutID::viewSounds);
    page(BottomPanel::stats, ShortcutID::viewStats);
    addSeparator();
    MainWindowModeController *modes = &windowMode;
    // Triggering has already flipped the check state.
    add([this, modes] { modes->setIsPinned(keepOnTop().isChecked()); })->setCheckable(true);

    connect(&model, &MainViewModel::objectWillChange, this, &ViewMenuCommands::refresh);
    connect(&windowMode, &MainWindowModeController::objectWillChange, this, &ViewMenuCommands::refresh);
    // No change signal has come yet, so the first texts and marks are set here.
    refresh();
}

void ViewMenuCommands::updateTitles()
{
    // setChecked() emits toggled(), not triggered(), so writing the marks does not set off the
    // refresh connected in the constructor.
    const BottomPanel open = m_model.showBottomPanel();
    lofi().setText(MoreUI::localized(QStringLiteral("menu_view_lofi")));
    lofi().setChecked(open == BottomPanel::lofi);
    sounds().setText(MoreUI::localized(QStringLiteral("menu_view_sounds")));
    sounds().setChecked(open == BottomPanel::murmel);
    stats().setText(MoreUI::localized(QStringLiteral("menu_view_stats")));
    stats().setChecked(open == BottomPanel::stats);
    keepOnTop().setText(MoreUI::localized(QStringLiteral("menu_view_keep_on_top")));
    keepOnTop().setChecked(m_windowMode.isPinned());
}

} // namespace Tavelune
