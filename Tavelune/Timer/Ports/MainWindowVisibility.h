#pragma once

#include "Vodoziriru/Flow/ObservableObject.h"
#include "Vodoziriru/Flow/Published.h"

namespace Tavelune {

// Whether the main window is on screen and not covered; the window reports it,
// the timer ticks faster while it is true. False until the window says otherwise.
class MainWindowVisibility final : public Vodoziriru::ObservableObject
{
    Q_OBJECT
public:
    static MainWindowVisibility &shared();

    Vodoziriru::Published<bool> isVisible { this, false };
};

} // namespace Tavelune
