#pragma once

#include "Tavelune/Sync/CloudSyncStatus.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

class QLabel;
class QTimer;

namespace Tavelune {

class TextButton;

// One line under the sync switch: an icon, what the sync is doing and, while
// it is idle or has failed, the "sync now" button. While idle the relative
// time of the last sync is worded again every 60 s. It only reads the status.
class CloudSyncStatusRow final : public QWidget
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    CloudSyncStatusRow(
        CloudSyncStatus &status, std::function<void()> syncNow, Clock clock = {}, QWidget *parent = nullptr);

    QString text() const;
    bool isSyncNowShown() const;
    TextButton *syncNowButton() const { return m_button; }

    // The locale of the relative time: the forced one, else the interface's.
    static MoreUI::Locale statusLocale();

protected:
    void changeEvent(QEvent *event) override;

private:
    void applySecondaryColour();
    void refresh();
    void tick();

    CloudSyncStatus &m_status;
    Clock m_clock;
    QWidget *m_icon;
    QLabel *m_label;
    TextButton *m_button;
    QTimer *m_ticker;
};

} // namespace Tavelune
