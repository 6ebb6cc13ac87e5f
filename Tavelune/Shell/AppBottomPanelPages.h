#pragma once

#include "Tavelune/MainWindow/Ports/BottomPanelPages.h"

namespace Tavelune {

// The program's own pages of the bottom panel; a page it does not build yet
// is the port's placeholder.
class AppBottomPanelPages final : public BottomPanelPages
{
public:
    BottomPanelPage *makePage(BottomPanel panel, MainViewModel &model, QWidget *parent) override;
};

} // namespace Tavelune
