#include "Tavelune/Shell/EditMenuCommands.h"

#include "Tavelune/Projects/UndoManagerProvider.h"

#include "MoreUI/Localization/Localized.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace Tavelune {

namespace {

// The line edit that keeps the history of `widget`: itself, or the one a spin
// box or an editable combo box types into.
QLineEdit *historyLineEdit(QWidget *widget)
{
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        return line;
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo->lineEdit();
    if (qobject_cast<QAbstractSpinBox *>(widget))
        return widget->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

// QTextEdit and QPlainTextEdit alike. A read-only editor, like Qt's own keys
// and context menu for it, takes no step.
template <class Editor> bool stepTextEditor(Editor &editor, EditMenuCommands::Step step, bool take)
{
    if (editor.isReadOnly())
        return false;
    const bool undo = step == EditMenuCommands::Step::undo;
    if (!(undo ? editor.document()->isUndoAvailable() : editor.document()->isRedoAvailable()))
        return false;
    if (take)
        undo ? editor.undo() : editor.redo();
    return true;
}

// Whether `focus` has a step to take in its own history, taking it when `take` is set.
bool editorStep(QWidget *focus, EditMenuCommands::Step step, bool take)
{
    if (!focus)
        return false;
    if (QLineEdit *line = historyLineEdit(focus)) {
        // A read-only line edit reports no step available.
        const bool undo = step == EditMenuCommands::Step::undo;
        if (!(undo ? line->isUndoAvailable() : line->isRedoAvailable()))
            return false;
        if (take)
            undo ? line->undo() : line->redo();
        return true;
    }
    if (auto *text = qobject_cast<QTextEdit *>(focus))
        return stepTextEditor(*text, step, take);
    if (auto *plain = qobject_cast<QPlainTextEdit *>(focus))
        return stepTextEditor(*plain, step, take);
    return false;
}

} // namespace

EditMenuCommands::EditMenuCommands(QObject *parent)
    : CommandMenu(QStringLiteral("menu_edit_title"), parent)
{
    // Window-wide, like every menu key: an editor with the focus takes the
    // key itself first (its shortcut override), so these act only elsewhere.
    for (const auto &[step, key] : { std::pair(Step::undo, QKeySequence(Qt::CTRL | Qt::Key_Z)),
             std::pair(Step::redo, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)) }) {
        add([step] { perform(QApplication::focusWidget(), QApplication::activeWindow(), step); },
            [step] { return canStep(QApplication::focusWidget(), QApplication::activeWindow(), step); })
            ->setShortcut(key);
    }
    refresh();
}

bool EditMenuCommands::stepHistory(QWidget *focus, Step step)
{
    return editorStep(focus, step, true);
}

bool EditMenuCommands::canStep(QWidget *focus, QWidget *window, Step step)
{
    if (editorStep(focus, step, false))
        return true;
    auto *provider = dynamic_cast<UndoManagerProvider *>(window);
    UndoManager *manager = provider ? provider->undoManager() : nullptr;
    return manager && (step == Step::undo ? manager->canUndo() : manager->canRedo());
}

void EditMenuCommands::perform(QWidget *focus, QWidget *window, Step step)
{
    if (stepHistory(focus, step))
        return;
    auto *provider = dynamic_cast<UndoManagerProvider *>(window);
    if (step == Step::undo)
        UndoManagerProvider::performUndo(provider);
    else
        UndoManagerProvider::performRedo(provider);
}

void EditMenuCommands::updateTitles()
{
    undo().setText(MoreUI::localized(QStringLiteral("menu_edit_undo")));
    redo().setText(MoreUI::localized(QStringLiteral("menu_edit_redo")));
}

} // namespace Tavelune
