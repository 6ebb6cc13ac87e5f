/*
 * Builds the projects page of the settings window and keeps its buttons and empty text in step
 * with the table. The constructor creates the widgets from top to bottom, then ties the signals of
 * the table controller and the projects model to one refresh(), which reads the whole state again
 * instead of being told what changed. Clicks are handed to the controller, which knows the
 * selected row and the draft, so the page itself keeps no selection.
 */
#include "Tavelune/Settings/ProjectsTab.h"

#include "Tavelune/Projects/ProjectsModel.h"
#include "Tavelune/Settings/PlusMinusBtns.h"
#include "Tavelune/Settings/ProjectsTableController.h"
#include "Tavelune/Settings/ProjectsTableFrame.h"
#include "Tavelune/Settings/SettingsFonts.h"
#include "Tavelune/Settings/SettingsHelpButton.h"

#include "MoreUI/Controls/Space.h"
#include "MoreUI/Localization/Localized.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace Tavelune {

ProjectsTab::ProjectsTab(QWidget *parent)
    : ProjectsTab(ProjectsModel::shared(), parent)
{ }

// The model is held by reference and has to outlive the page. The controller is made before the
// body runs because its view goes into the layout below.
ProjectsTab::ProjectsTab(ProjectsModel &projects, QWidget *parent)
    : QWidget(parent)
    , m_projects(projects)
    , m_table(std::make_unique<ProjectsTableController>(projects))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 20);
    // The layout adds no gaps of its own, so the distances are those of the Space items: 6 under
    // the heading and 25 under the table.
    layout->setSpacing(0);

    auto *heading = new QHBoxLayout;
    heading->setSpacing(8);
    auto *title = new QLabel(MoreUI::localized(QStringLiteral("prefs_projects_box_title")), this);
    title->setFont(SettingsFonts::headline());
    heading->addWidget(title);
    heading->addStretch(1);
    m_help = new SettingsHelpButton(QStringLiteral("prefs_projects_help_title"),
        MoreUI::localized(QStringLiteral("prefs_projects_box_title")),
        QStringLiteral("prefs_projects_help_message"),
        { { QStringLiteral("prefs_projects_help_order_term"),
              QStringLiteral("prefs_projects_help_order_text") },
            { QStringLiteral("prefs_projects_help_archive_term"),
                QStringLiteral("prefs_projects_help_archive_text") } },
        QStringLiteral("prefs_projects_help_footnote"), this);
    heading->addWidget(m_help);
    layout->addLayout(heading);
    layout->addWidget(new MoreUI::Space(6, MoreUI::SpaceDirection::v, this));

    m_table->tableView()->setFont(SettingsFonts::body());
    m_frame = new ProjectsTableFrame(m_table->tableView(), this);
    m_frame->setFixedHeight(tableHeight);
    layout->addWidget(m_frame);
    layout->addWidget(new MoreUI::Space(25, MoreUI::SpaceDirection::v, this));

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 4);
    m_archive = new QPushButton(this);
    connect(m_archive, &QPushButton::clicked, this, [this] { m_table->toggleArchiveSelected(); });
    buttons->addWidget(m_archive);
    buttons->addStretch(1);
    m_plusMinus
        = new PlusMinusBtns([this] { m_table->startDraft(); }, [this] { m_table->deleteSelected(); }, this);
    buttons->addWidget(m_plusMinus);
    layout->addLayout(buttons);

    connect(m_table.get(), &ProjectsTableController::selectedIdChanged, this, &ProjectsTab::refresh);
    connect(m_table.get(), &ProjectsTableController::isDraftingChanged, this, &ProjectsTab::refresh);
    connect(m_table.get(), &ProjectsTableController::lastRowDeleted, this,
        [this] { m_plusMinus->plusButton()->setFocus(Qt::OtherFocusReason); });
    connect(&projects, &ProjectsModel::projectsChanged, this, &ProjectsTab::refresh);
    // The signals tell of changes only, so the first state is set by hand; until this call the
    // archive button has no text.
    refresh();
}

// Defined here, where the controller's type is complete, as the unique_ptr needs for deleting it.
// Members go before QWidget deletes its children, so the table view is deleted while its frame
// still exists.
ProjectsTab::~ProjectsTab() = default;

bool ProjectsTab::showsEmptyText() const
{
    return m_frame->emptyTextShown();
}

void ProjectsTab::refresh()
{
    // Empty for a selected draft as well as for no selection; in both cases the button reads as
    // archive and is disabled.
    const std::optional<StatsProject> selected = m_table->selectedProject();
    m_archive->setText(
        MoreUI::localized(selected && selected->archivedAt ? QStringLiteral("prefs_projects_unarchive")
                                                           : QStringLiteral("prefs_projects_archive")));
    m_archive->setEnabled(selected.has_value());
    // A focused Delete that has nothing left to delete hands the focus to Add,
    // not along the window's chain.
    QAbstractButton *minus = m_plusMinus->minusButton();
    if (minus->hasFocus() && !m_table->deletesSelected())
        m_plusMinus->plusButton()->setFocus(Qt::OtherFocusReason);
    // Has to follow the focus check: disabling a focused button makes Qt move the focus away, and
    // hasFocus() would then be false.
    minus->setEnabled(m_table->deletesSelected());
    // A draft is a row of the table but not yet in the model, so an empty model alone does not
    // bring up the text.
    m_frame->setEmptyTextShown(m_projects.projects().isEmpty() && !m_table->isDrafting());
}

int ProjectsTab::heightForWidth(int width) const
{
    return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                         : layout()->totalSizeHint().height();
}

} // namespace Tavelune
