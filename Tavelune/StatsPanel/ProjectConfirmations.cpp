/*
 * Asks a yes-or-no question before a project is archived or deleted, and calls the model only
 * after a yes. Both functions wait for the answer, so the change is made before they return.
 */
#include "Tavelune/StatsPanel/ProjectConfirmations.h"

#include "Tavelune/Projects/ProjectsModel.h"

#include "MoreUI/Localization/Localized.h"

namespace Tavelune {

void confirmArchiveProject(const StatsProject &project, ProjectsModel &projects, QWidget *parent,
    const ConfirmationAlert::Sound &sound)
{
    const bool confirmed = ConfirmationAlert::confirm(parent,
        MoreUI::localized(QStringLiteral("project_archive_title"), std::nullopt, { project.title }),
        MoreUI::localized(QStringLiteral("project_archive_confirm")), sound,
        MoreUI::localized(QStringLiteral("project_archive_message")), ConfirmationAlert::Role::plain);
    if (confirmed)
        projects.archive(project.id);
}

void confirmDeleteProject(const StatsProject &project, ProjectsModel &projects,
    const std::function<void()> &completion, QWidget *parent, const ConfirmationAlert::Sound &sound)
{
    const bool confirmed = ConfirmationAlert::confirm(parent,
        MoreUI::localized(QStringLiteral("prefs_projects_delete_title"), std::nullopt, { project.title }),
        MoreUI::localized(QStringLiteral("prefs_projects_delete")), sound,
        MoreUI::localized(QStringLiteral("prefs_projects_delete_message")),
        ConfirmationAlert::Role::destructive);
    if (!confirmed)
        return;
    // The delete comes first, so completion runs once deleteProject() has returned. Nothing here
    // reads project after this call.
    projects.deleteProject(project.id);
    // Calling an empty std::function throws, so this test lets a caller with nothing to follow up
    // pass an empty one.
    if (completion)
        completion();
}

} // namespace Tavelune
