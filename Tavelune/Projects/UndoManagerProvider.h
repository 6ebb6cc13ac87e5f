#pragma once

#include "Tavelune/Stats/UndoManager.h"

namespace Tavelune {

// A window that offers an undo manager to the Undo and Redo commands of the
// menu while it is the active window. The main panel and the settings window
// return the statistics model's manager, so that those commands reverse and
// repeat the project and session edits.
class UndoManagerProvider
{
public:
    virtual ~UndoManagerProvider() = default;
    virtual UndoManager *undoManager() = 0;

    // The Undo and Redo commands: act when the window has a manager that can;
    // nothing happens otherwise. The result tells whether anything ran.
    static bool performUndo(UndoManagerProvider *window);
    static bool performRedo(UndoManagerProvider *window);
};

} // namespace Tavelune
