#pragma once

#include "Vodoziriru/Flow/ObservableObject.h"
#include "Vodoziriru/Flow/Published.h"

#include <QWidget>

namespace MoreUI {

// The UI extras' helpers that can be seen, once in the light and once in the
// dark scheme: help bubbles, the wrapping stack, side padding, the reverse
// mask and the glow, the edge blur and the vignette, relative sizing,
// symbols in text, the sidebar and a drag handle.
class HelpersGallery final : public QWidget
{
    Q_OBJECT
public:
    explicit HelpersGallery(QWidget *parent = nullptr);

    // Holds Alt for the help bubbles and opens the sidebars.
    void showStates();

private:
    class Flags final : public Vodoziriru::ObservableObject
    {
    public:
        Vodoziriru::Published<bool> sidebarShown { this, false };
    };
    Flags m_flags;
};

} // namespace MoreUI
