#pragma once

#include "Tavelune/MainWindow/Ports/BottomPanelPages.h"

namespace Tavelune {

// The main panel's views as the program installs them; a page it does not
// build yet is the port's placeholder.
class AppBottomPanelPages final : public BottomPanelPages
{
public:
    BottomPanelPage *makePage(BottomPanel panel, MainViewModel &model, QWidget *parent) override;
    QWidget *makeProjectPicker(QWidget *parent) override;
};

} // namespace Tavelune
