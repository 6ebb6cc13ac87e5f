#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;

namespace Tavelune {

class PlusMinusBtns;
class ProjectsModel;
class ProjectsTableController;
class ProjectsTableFrame;
class SettingsHelpButton;

// The settings window's editor of the project list: a heading, the projects
// table (240 points high, rounded, with a text while there is nothing to
// show), the archive or unarchive button and the add and remove pair. Every
// change goes through the projects model and its undo steps.
class ProjectsTab final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int tableHeight = 240;

    // Over the shared projects model.
    explicit ProjectsTab(QWidget *parent = nullptr);
    explicit ProjectsTab(ProjectsModel &projects, QWidget *parent = nullptr);
    ~ProjectsTab() override;

    ProjectsTableController &table() const { return *m_table; }
    QPushButton *archiveButton() const { return m_archive; }
    PlusMinusBtns *plusMinus() const { return m_plusMinus; }
    SettingsHelpButton *helpButton() const { return m_help; }
    // True while the empty-state text shows.
    bool showsEmptyText() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    void refresh();

    ProjectsModel &m_projects;
    std::unique_ptr<ProjectsTableController> m_table;
    SettingsHelpButton *m_help = nullptr;
    ProjectsTableFrame *m_frame = nullptr;
    QPushButton *m_archive = nullptr;
    PlusMinusBtns *m_plusMinus = nullptr;
};

} // namespace Tavelune
