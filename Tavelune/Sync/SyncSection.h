#pragma once

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace Tavelune {

class CloudSyncAvailability;
class CloudSyncPreference;
class CloudSyncStatus;
class CloudSyncStatusRow;
class SettingsBlockWithToggle;
class SettingsDivider;
class SettingsSwitch;

// The sync part of the statistics tab: the switch row (settings only, through
// a folder the user's own sync tool copies) and, while the switch is on, a
// divider and the status row with its "sync now" button. The switch can be
// changed only while a sync folder is there; the row then has no subtitle.
// Made, it makes sure the availability exists, which starts looking for the
// sync folder.
class SyncSection final : public QWidget
{
    Q_OBJECT
public:
    explicit SyncSection(QWidget *parent = nullptr);
    SyncSection(CloudSyncPreference &preference, CloudSyncAvailability &availability, CloudSyncStatus &status,
        std::function<void()> syncNow, QWidget *parent = nullptr);

    SettingsBlockWithToggle *switchRow() const { return m_row; }
    SettingsSwitch *syncSwitch() const { return m_switch; }
    CloudSyncStatusRow *statusRow() const { return m_statusRow; }
    bool isStatusShown() const;

private:
    void rebuildRow();
    void refresh();

    CloudSyncPreference &m_preference;
    CloudSyncAvailability &m_availability;
    CloudSyncStatus &m_status;
    QVBoxLayout *m_layout;
    SettingsBlockWithToggle *m_row = nullptr;
    SettingsSwitch *m_switch = nullptr;
    bool m_rowSignedIn = false;
    SettingsDivider *m_divider;
    QWidget *m_statusHolder; // inset like a row
    CloudSyncStatusRow *m_statusRow;
};

} // namespace Tavelune
