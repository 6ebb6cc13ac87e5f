#pragma once

#include "Tavelune/LoFi/MiniControlButton.h"

namespace Tavelune {

class MainViewModel;

// The header's ambient-sounds switch: the filled cloud while the ambient
// player plays, drawn active while some tile is on. A click is the user's
// sounds toggle, as from the menu.
class SoundsToggleButton final : public MiniControlButton
{
    Q_OBJECT
public:
    explicit SoundsToggleButton(MainViewModel &model, QWidget *parent = nullptr);

private:
    void refresh();
};

} // namespace Tavelune
