#include "Tavelune/Shell/AppBottomPanelPages.h"

#include "Tavelune/LoFi/LoFiPanel.h"
#include "Tavelune/Timer/MainViewModel.h"

namespace Tavelune {

BottomPanelPage *AppBottomPanelPages::makePage(BottomPanel panel, MainViewModel &model, QWidget *parent)
{
    switch (panel) {
    case BottomPanel::lofi:
        return new LoFiPanel(&model.lofiTransport(), parent);
    default:
        break;
    }
    return BottomPanelPages::makePage(panel, model, parent);
}

} // namespace Tavelune
