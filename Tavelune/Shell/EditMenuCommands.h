#pragma once

#include "Tavelune/Shell/CommandMenu.h"

class QWidget;

namespace Tavelune {

// The Edit items, Undo and Redo, acting on the undo history of the focused
// widget of the active window: a line edit (also inside a spin box or an
// editable combo box) or a text editor. When no such widget takes a step, the
// active window's own undo manager does, if it offers one (the main panel's is
// that of the project and session edits); otherwise nothing happens. Editors
// take their own Ctrl+Z before the items' keys, so a key press undoes once.
class EditMenuCommands final : public CommandMenu
{
    Q_OBJECT
public:
    explicit EditMenuCommands(QObject *parent = nullptr);

    QAction &undo() const { return *actions().at(0); }
    QAction &redo() const { return *actions().at(1); }

    enum class Step { undo, redo };
    // One step back or forward in the history of `focus`, when it has one to
    // take; tells whether it took one.
    static bool stepHistory(QWidget *focus, Step step);
    // Whether perform() would take a step now.
    static bool canStep(QWidget *focus, QWidget *window, Step step);
    // The step in the focused editor, else in the undo manager of `window`.
    static void perform(QWidget *focus, QWidget *window, Step step);

protected:
    void updateTitles() override;
};

} // namespace Tavelune
