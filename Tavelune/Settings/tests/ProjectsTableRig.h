/*
 * Gives the table tests a projects model, a controller over it and a visible window holding the
 * controller's view, plus short ways to select a row, list row ids and reach the open editor.
 */
#pragma once

#include "Tavelune/Projects/tests/ProjectsTestModel.h"
#include "Tavelune/Settings/ProjectsTableController.h"

#include "MoreUI/Localization/Locale.h"
#include "MoreUI/Localization/Localized.h"

#include <QLineEdit>

// A projects table over a test projects model, shown in a window of the
// settings tab's size, with silent confirmations.
struct ProjectsTableRig
{
    // The order of these members matters: the table is built on the projects' model, and the
    // window, destroyed first, deletes the view it has taken as a child.
    ProjectsTestModel projects;
    Tavelune::ProjectsTableController table;
    QWidget window;

    explicit ProjectsTableRig(const Tavelune::StatsFile &seed = {})
        : projects(seed)
        , table(*projects.model)
    {
        table.setAlertSound([] {});
        table.tableView()->setParent(&window);
        table.tableView()->setGeometry(0, 0, 430, 240);
        window.resize(430, 240);
        window.show();
    }

    Tavelune::ProjectsTableView &view() { return *table.tableView(); }

    QList<QUuid> rowIds() const
    {
        QList<QUuid> ids;
        for (const Tavelune::ProjectsTableRowItem &row : table.rows())
            ids.push_back(row.id());
        return ids;
    }

    void select(int row)
    {
        // Makes the row both current and the only one selected.
        view().selectionModel()->setCurrentIndex(
            table.tableModel().index(row), QItemSelectionModel::ClearAndSelect);
    }

    // Null when no editor is open, which tests use to check that editing has not begun.
    QLineEdit *editor() { return qobject_cast<QLineEdit *>(table.delegate().activeEditor()); }
};

// Active projects 1 to 3 in that order, then archived project 4.
inline Tavelune::StatsFile fourProjects()
{
    Tavelune::StatsFile seed;
    seed.projects = { coloredProject(1, 0, "#FF80BF"), coloredProject(2, 1), coloredProject(3, 2, "#A7FC8F"),
        coloredProject(4, 3, "#FFCA80") };
    seed.projects.back().archivedAt = StatsFixtures::utc("2024-02-01T00:00:00Z");
    return seed;
}
