#pragma once

#include "Tavelune/MainWindow/Ports/BottomPanelPages.h"

namespace Tavelune {

// The program's own pages of the bottom panel, in place of the placeholders
// of the parts that have them.
class AppBottomPanelPages final : public BottomPanelPages
{
public:
    BottomPanelPage *makePage(BottomPanel panel, MainViewModel &model, QWidget *parent) override;
};

} // namespace Tavelune
