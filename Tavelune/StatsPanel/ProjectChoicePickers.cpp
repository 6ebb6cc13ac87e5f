/*
 * Fills a menu with checkable items that each carry their own value and report it through one
 * callback. addTo() installs the menu's style, then sends Free Flow and each project through
 * addChoice().
 */
#include "Tavelune/StatsPanel/ProjectChoicePickers.h"

#include "Tavelune/StatsPanel/ProjectChoiceMenuStyle.h"
#include "Tavelune/StatsPanel/ProjectMenuItemLabel.h"

#include "MoreUI/Localization/Localized.h"

#include <QMenu>

namespace Tavelune {

namespace {

void addChoice(QMenu &menu, const QString &title, const std::optional<QString> &hex,
    const std::optional<QUuid> &value, bool checked, const ProjectChoicePickers::Choose &choose)
{
    QAction *action = menu.addAction(QString());
    ProjectMenuItemLabel::apply(*action, title, hex);
    action->setCheckable(true);
    action->setChecked(checked);
    // The lambda copies choose and value because it runs after the references passed in may have
    // ended; an empty callback is skipped.
    QObject::connect(action, &QAction::triggered, &menu, [choose, value] {
        if (choose)
            choose(value);
    });
}

} // namespace

void ProjectChoicePickers::addTo(QMenu &menu, const std::optional<QUuid> &selection,
    const QList<StatsProject> &projects, const Choose &choose)
{
    ProjectChoiceMenuStyle::install(menu);
    addChoice(menu, MoreUI::localized(QStringLiteral("project_free_flow")), QStringLiteral("#9B9BA0"),
        std::nullopt, !selection, choose);
    if (projects.isEmpty())
        return;
    menu.addSeparator();
    // An empty selection equals no project id, so choosing Free Flow leaves the project items
    // unchecked.
    for (const StatsProject &project : projects)
        addChoice(menu, project.title, project.colorHex, project.id, selection == project.id, choose);
}

} // namespace Tavelune
