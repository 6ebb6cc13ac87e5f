/*
 * Asks the given window for its undo manager and runs one step when there is one to run; a null
 * window and a null manager both give false.
 */
#include "Tavelune/Projects/UndoManagerProvider.h"

namespace Tavelune {

bool UndoManagerProvider::performUndo(UndoManagerProvider *window)
{
    UndoManager *manager = window ? window->undoManager() : nullptr;
    if (!manager || !manager->canUndo())
        return false;
    manager->undo();
    return true;
}

bool UndoManagerProvider::performRedo(UndoManagerProvider *window)
{
    UndoManager *manager = window ? window->undoManager() : nullptr;
    if (!manager || !manager->canRedo())
        return false;
    manager->redo();
    return true;
}

} // namespace Tavelune
