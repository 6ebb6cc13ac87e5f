/*
 * Creates the page for a tab, a new widget at each call, owned by the given parent; nothing is
 * kept between calls.
 */
#include "Tavelune/Settings/SettingsTabs.h"

#include "Tavelune/Settings/ProjectsTab.h"
#include "Tavelune/Settings/SettingsBehaviourView.h"
#include "Tavelune/Settings/SettingsGeneralView.h"
#include "Tavelune/Settings/SettingsGroupBox.h"
#include "Tavelune/Settings/SettingsSoundView.h"
#include "Tavelune/Settings/StatisticsTab.h"
#include "Tavelune/Sync/SyncSection.h"

#include "MoreUI/Localization/Localized.h"

namespace Tavelune {

QWidget *makeSettingsTab(SettingTab tab, QWidget *parent)
{
    switch (tab) {
    case SettingTab::appearance:
        return new SettingsGeneralView(parent);
    case SettingTab::sound:
        return new SettingsSoundView(parent);
    case SettingTab::behaviour:
        return new SettingsBehaviourView(parent);
    case SettingTab::statistics: {
        auto *statistics = new StatisticsTab(parent);
        // The sync group is put together here and handed to the statistics page, with its row
        // created inside the group's own box.
        auto *sync = new SettingsGroupBox(MoreUI::localized(QStringLiteral("prefs_icloud_block_title")), statistics);
        sync->addRow(new SyncSection(&sync->box()));
        statistics->setSyncBox(sync);
        return statistics;
    }
    case SettingTab::projects:
        return new ProjectsTab(parent);
    }
    // Reached only by a value that no case names: the caller gets an empty page rather than null,
    // and SettingsWindow uses the result unchecked.
    return new QWidget(parent);
}

} // namespace Tavelune
