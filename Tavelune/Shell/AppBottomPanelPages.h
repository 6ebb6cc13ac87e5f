#pragma once

#include "Tavelune/MainWindow/Ports/BottomPanelPages.h"

namespace Tavelune {

// The main panel's views as the program installs them.
class AppBottomPanelPages final : public BottomPanelPages
{
public:
    QWidget *makeProjectPicker(QWidget *parent) override;
};

} // namespace Tavelune
