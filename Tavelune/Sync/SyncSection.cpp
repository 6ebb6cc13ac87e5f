/*
 * Keeps the sync switch and the status row in step with three objects: the preference, the
 * availability and the status. Their change signals all lead to refresh(), which rebuilds the
 * switch row if the sign-in state changed, re-reads the switch and then decides whether the
 * divider and the status row show. User input goes the other way, through the switch into the
 * preference, whose signal brings control back to refresh().
 */
#include "Tavelune/Sync/SyncSection.h"

#include "Tavelune/Settings/SettingsBlockWithToggle.h"
#include "Tavelune/Settings/SettingsDivider.h"
#include "Tavelune/Settings/SettingsSwitch.h"
#include "Tavelune/Sync/CloudSyncAvailability.h"
#include "Tavelune/Sync/CloudSyncPreference.h"
#include "Tavelune/Sync/CloudSyncStatus.h"
#include "Tavelune/Sync/CloudSyncStatusRow.h"
#include "Tavelune/Sync/SyncNow.h"

#include "MoreUI/Localization/Localized.h"

#include "Vodoziriru/Extensions/String+Path.h"

#include "Platform/UbiquityContainer.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Tavelune {

SyncSection::SyncSection(QWidget *parent)
    : SyncSection(CloudSyncPreference::shared(), CloudSyncAvailability::shared(), CloudSyncStatus::shared(),
        &Tavelune::syncNow, parent)
{ }

SyncSection::SyncSection(CloudSyncPreference &preference, CloudSyncAvailability &availability,
    CloudSyncStatus &status, std::function<void()> syncNow, QWidget *parent)
    : QWidget(parent)
    , m_preference(preference)
    , m_availability(availability)
    , m_status(status)
    , m_layout(new QVBoxLayout(this))
    , m_divider(new SettingsDivider(this))
    , m_statusHolder(new QWidget(this))
    , m_statusRow(new CloudSyncStatusRow(status, std::move(syncNow), {}, m_statusHolder))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    auto *statusLayout = new QHBoxLayout(m_statusHolder);
    statusLayout->setContentsMargins(8, 10, 8, 10);
    statusLayout->addWidget(m_statusRow);
    m_layout->addWidget(m_divider);
    m_layout->addWidget(m_statusHolder);
    // The row must exist before the first refresh(): that call uses m_switch, and while signed out
    // it would not build one, as m_rowSignedIn starts false.
    rebuildRow();

    connect(&preference, &CloudSyncPreference::isEnabledChanged, this, &SyncSection::refresh);
    connect(&availability, &CloudSyncAvailability::changed, this, &SyncSection::refresh);
    connect(&status, &CloudSyncStatus::stateChanged, this, &SyncSection::refresh);
    refresh();
}

bool SyncSection::isStatusShown() const
{
    // isHidden() tells the holder's own flag, so the answer holds even while the section itself is
    // not on screen, where isVisible() would be false.
    return !m_statusHolder->isHidden();
}

void SyncSection::rebuildRow()
{
    // The row's subtitle is fixed when it is made: a change of availability
    // builds the row again, as the tab's rows are rebuilt.
    delete m_row;
    // Remembered so that refresh() can tell when this row no longer matches the availability.
    m_rowSignedIn = m_availability.isSignedIn();
    const QString title = MoreUI::localized(QStringLiteral("prefs_icloud_sync_title"));
    const QString subtitle = m_rowSignedIn
        ? QString()
        : MoreUI::localized(QStringLiteral("prefs_icloud_sync_unavailable.%@"),
            Vodoziriru::wrappingPath(
                Vodoziriru::abbreviatingHomeWithTilde(Platform::UbiquityContainer::defaultPath())));
    m_switch = new SettingsSwitch(
        title, [this] { return m_preference.isEnabled(); }, [this](bool on) { m_preference.setEnabled(on); });
    m_switch->setEnabled(m_rowSignedIn);
    m_row = new SettingsBlockWithToggle(
        title, subtitle, Qt::AlignVCenter, QStringLiteral("prefs_icloud_sync_help"), m_switch, this);
    // Index 0 puts a rebuilt row back above the divider and the status row, which are already in
    // the layout.
    m_layout->insertWidget(0, m_row);
}

void SyncSection::refresh()
{
    if (m_availability.isSignedIn() != m_rowSignedIn)
        rebuildRow();
    m_switch->refresh();
    // Without a sync folder the row above says all there is to say.
    const bool shown
        = m_preference.isEnabled() && m_status.state().kind != CloudSyncStatus::State::Kind::unavailable;
    m_divider->setVisible(shown);
    m_statusHolder->setVisible(shown);
}

} // namespace Tavelune
