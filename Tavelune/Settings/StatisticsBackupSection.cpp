/*
 * Builds the box's row of buttons and starts a new flow at each click. The flow is not stored: the
 * pointer returned by make() ends with the click handler, and the callbacks given to the open
 * dialog keep the flow alive. The environment is put together at the click, so the window is
 * looked up then and not at construction, when the box may not yet be in its final window.
 */
#include "Tavelune/Settings/StatisticsBackupSection.h"

#include "Tavelune/Settings/SettingsGroupBox.h"
#include "Tavelune/Settings/SettingsHelpButton.h"
#include "Tavelune/Settings/SheetBackupDialogs.h"

#include "MoreUI/Localization/Localized.h"
#include "Vodoziriru/Files/FileViewer.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace Tavelune {

StatisticsBackupSection::StatisticsBackupSection(QWidget *parent)
    : QWidget(parent)
{
    auto *box = new SettingsGroupBox(MoreUI::localized(QStringLiteral("prefs_stats_backup_title")), this);
    auto *row = new QWidget(box);
    auto *buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(8, 10, 8, 10);
    buttons->setSpacing(8);
    m_export = new QPushButton(MoreUI::localized(QStringLiteral("prefs_stats_export_button")), row);
    m_import = new QPushButton(MoreUI::localized(QStringLiteral("prefs_stats_import_button")), row);
    buttons->addWidget(m_export, 0, Qt::AlignVCenter);
    buttons->addWidget(m_import, 0, Qt::AlignVCenter);
    // Takes up the spare width, which pushes the help button to the far end of the row.
    buttons->addStretch(1);
    m_help = new SettingsHelpButton(QStringLiteral("prefs_stats_backup_help_title"),
        MoreUI::localized(QStringLiteral("prefs_stats_backup_title")),
        QStringLiteral("prefs_stats_backup_help_message"),
        { { QStringLiteral("prefs_stats_backup_help_json_term"),
              QStringLiteral("prefs_stats_backup_help_json_text") },
            { QStringLiteral("prefs_stats_backup_help_csv_term"),
                QStringLiteral("prefs_stats_backup_help_csv_text") },
            { QStringLiteral("prefs_stats_backup_help_restore_term"),
                QStringLiteral("prefs_stats_backup_help_restore_text") } },
        QStringLiteral("prefs_stats_backup_help_footnote"), row);
    buttons->addWidget(m_help, 0, Qt::AlignVCenter);
    box->addRow(row);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(box);

    connect(m_export, &QPushButton::clicked, this,
        [this] { StatisticsBackupFlow::make(flowEnvironment())->beginExport(); });
    connect(m_import, &QPushButton::clicked, this,
        [this] { StatisticsBackupFlow::make(flowEnvironment())->beginImport(); });
}

StatisticsBackupFlow::Environment StatisticsBackupSection::flowEnvironment() const
{
    // The null model selects the shared one, and the empty braces leave the import limits at their
    // defaults. Passing window() instead of this box matters: the dialogs hold a guarded pointer
    // to their host, which would turn null when the box is destroyed with its tab.
    return { nullptr, std::make_shared<SheetBackupDialogs>(window()), &Vodoziriru::FileViewer::showItems,
        {} };
}

} // namespace Tavelune
