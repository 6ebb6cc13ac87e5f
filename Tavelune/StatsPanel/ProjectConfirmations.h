#pragma once

#include "Tavelune/MainWindow/ConfirmationAlert.h"
#include "Tavelune/Stats/StatsProject.h"

#include <functional>

class QWidget;

namespace Tavelune {

class ProjectsModel;

// The questions asked before a project is archived or deleted, as warning
// boxes modal to `parent`'s window. Each returns once answered, after making
// the change (with its undo step) when the first button was chosen; any other
// answer changes nothing. The project's title is shown as plain text.
void confirmArchiveProject(const StatsProject &project, ProjectsModel &projects, QWidget *parent,
    const ConfirmationAlert::Sound &sound = &ConfirmationAlert::playAlertSound);
// `completion` runs only after a confirmed delete.
void confirmDeleteProject(const StatsProject &project, ProjectsModel &projects,
    const std::function<void()> &completion, QWidget *parent,
    const ConfirmationAlert::Sound &sound = &ConfirmationAlert::playAlertSound);

} // namespace Tavelune
