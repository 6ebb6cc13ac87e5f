/*
 * Makes the page widget for a part of the bottom panel and connects it to the models it shows. The
 * lofi, murmel and stats parts get their own pages here; other values go to the base class.
 */
#include "Tavelune/Shell/AppBottomPanelPages.h"

#include "Tavelune/LoFi/LoFiPanel.h"
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Projects/ProjectsModel.h"
#include "Tavelune/Sound/MurmelPanel.h"
#include "Tavelune/StatsPanel/ProjectPicker.h"
#include "Tavelune/StatsPanel/StatsBlockVisibility.h"
#include "Tavelune/StatsPanel/StatsPanel.h"
#include "Tavelune/StatsPanel/StatsPanelViewModel.h"
#include "Tavelune/Timer/MainViewModel.h"

namespace Tavelune {

// Each call makes a new page; nothing is cached. Only the lofi page and the base class use the
// given model, while the murmel and stats pages work on shared objects whichever model is passed.
BottomPanelPage *AppBottomPanelPages::makePage(BottomPanel panel, MainViewModel &model, QWidget *parent)
{
    switch (panel) {
    case BottomPanel::lofi:
        return new LoFiPanel(&model.lofiTransport(), parent);
    case BottomPanel::murmel:
        return new MurmelPanel(ThemeManager::shared(), parent);
    case BottomPanel::stats:
        return new StatsPanel(ThemeManager::shared(), StatsPanelViewModel::shared(),
            StatsBlockVisibility::shared(), ProjectsModel::shared(), parent);
    default:
        break;
    }
    return BottomPanelPages::makePage(panel, model, parent);
}

QWidget *AppBottomPanelPages::makeProjectPicker(QWidget *parent)
{
    return new ProjectPicker(ProjectsModel::shared(), parent);
}

} // namespace Tavelune
