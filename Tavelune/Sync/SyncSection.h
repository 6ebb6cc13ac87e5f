#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;

namespace Tavelune {

class CloudSyncAvailability;
class CloudSyncPreference;
class CloudSyncStatus;
class CloudSyncStatusRow;

// The sync part of the statistics tab: the switch row (settings only, through
// a folder the user's own sync tool copies) and, while the switch is on, a
// divider and the status row with its "sync now" button. Made, it makes sure
// the availability exists, which starts looking for the sync folder.
class SyncSection final : public QWidget
{
    Q_OBJECT
public:
    explicit SyncSection(QWidget *parent = nullptr);
    SyncSection(CloudSyncPreference &preference, CloudSyncAvailability &availability, CloudSyncStatus &status,
        std::function<void()> syncNow, QWidget *parent = nullptr);

    QAbstractButton *syncSwitch() const { return m_switch; }
    CloudSyncStatusRow *statusRow() const { return m_statusRow; }
    QString subtitle() const;
    bool isStatusShown() const;

private:
    void refresh();

    CloudSyncPreference &m_preference;
    CloudSyncAvailability &m_availability;
    QLabel *m_subtitle;
    QAbstractButton *m_switch;
    QWidget *m_divider;
    QWidget *m_statusHolder; // inset like a row
    CloudSyncStatusRow *m_statusRow;
};

} // namespace Tavelune
