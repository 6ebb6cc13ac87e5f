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
template <class Editor> bool stepTextEditor(Editor &editor, EditMenuCommands::Step step)
{
    if (editor.isReadOnly())
        return false;
    if (step == EditMenuCommands::Step::undo && editor.document()->isUndoAvailable())
        editor.undo();
    else if (step == EditMenuCommands::Step::redo && editor.document()->isRedoAvailable())
        editor.redo();
    else
        return false;
    return true;
}

} // namespace

EditMenuCommands::EditMenuCommands(QObject *parent)
    : CommandMenu(QStringLiteral("menu_edit_title"), parent)
{
    // Window-wide, like every menu key: an editor with the focus takes the
    // key itself first (its shortcut override), so these act only elsewhere.
    add([] {
        perform(QApplication::focusWidget(), QApplication::activeWindow(), Step::undo);
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    add([] {
        perform(QApplication::focusWidget(), QApplication::activeWindow(), Step::redo);
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    refresh();
}

bool EditMenuCommands::stepHistory(QWidget *focus, Step step)
{
    if (!focus)
        return false;
    if (QLineEdit *line = historyLineEdit(focus)) {
        // A read-only line edit reports no step available.
        if (step == Step::undo && line->isUndoAvailable())
            line->undo();
        else if (step == Step::redo && line->isRedoAvailable())
            line->redo();
        else
            return false;
        return true;
    }
    if (auto *text = qobject_cast<QTextEdit *>(focus))
        return stepTextEditor(*text, step);
    if (auto *plain = qobject_cast<QPlainTextEdit *>(focus))
        return stepTextEditor(*plain, step);
    return false;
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
