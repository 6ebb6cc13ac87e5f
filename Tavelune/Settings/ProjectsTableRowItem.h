#pragma once

#include "Tavelune/Stats/StatsProject.h"

#include <QString>
#include <QUuid>

#include <variant>

namespace Tavelune {

// The project being named in the projects table before it exists.
struct ProjectDraft
{
    QUuid id;
    QString colorHex;

    friend bool operator==(const ProjectDraft &, const ProjectDraft &) = default;
};

// One row of the projects table: the draft or an existing project. A draft
// never equals a project.
struct ProjectsTableRowItem
{
    std::variant<ProjectDraft, StatsProject> value;

    static ProjectsTableRowItem draft(const ProjectDraft &d) { return { d }; }
    static ProjectsTableRowItem project(const StatsProject &p) { return { p }; }

    bool isDraft() const { return std::holds_alternative<ProjectDraft>(value); }
    const StatsProject *projectValue() const { return std::get_if<StatsProject>(&value); }
    const ProjectDraft *draftValue() const { return std::get_if<ProjectDraft>(&value); }
    QUuid id() const { return isDraft() ? draftValue()->id : projectValue()->id; }
    bool isActiveProject() const { return projectValue() && !projectValue()->archivedAt; }

    friend bool operator==(const ProjectsTableRowItem &, const ProjectsTableRowItem &) = default;
};

} // namespace Tavelune
