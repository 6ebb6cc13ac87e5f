#include "Tavelune/Shell/AppBottomPanelPages.h"

#include "Tavelune/Projects/ProjectsModel.h"
#include "Tavelune/StatsPanel/ProjectPicker.h"

namespace Tavelune {

QWidget *AppBottomPanelPages::makeProjectPicker(QWidget *parent)
{
    return new ProjectPicker(ProjectsModel::shared(), parent);
}

} // namespace Tavelune
