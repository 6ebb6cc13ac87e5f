#include "Tavelune/Shell/AppBottomPanelPages.h"

#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Sound/MurmelPanel.h"

namespace Tavelune {

BottomPanelPage *AppBottomPanelPages::makePage(BottomPanel panel, MainViewModel &model, QWidget *parent)
{
    switch (panel) {
    case BottomPanel::murmel:
        return new MurmelPanel(ThemeManager::shared(), parent);
    default:
        break;
    }
    return BottomPanelPages::makePage(panel, model, parent);
}

} // namespace Tavelune
