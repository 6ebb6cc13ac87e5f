#pragma once

#include "Tavelune/StatsPanel/StatsHideableBlock.h"

#include <QPointer>
#include <QWidget>

#include <map>

class QVBoxLayout;

namespace Tavelune {

class SettingsSwitch;
class StatisticsBackupSection;
class StatsBlockVisibility;

// The settings window's statistics tab: the switches of the statistics
// page's hideable cards, a place for the sync box, and the backup box. Stores
// nothing itself; the switches follow the card visibility wherever it changes.
class StatisticsTab final : public QWidget
{
    Q_OBJECT
public:
    explicit StatisticsTab(QWidget *parent = nullptr);
    explicit StatisticsTab(StatsBlockVisibility &visibility, QWidget *parent = nullptr);

    // Puts the sync box between the cards' box and the backup box (the tab
    // takes it over), in the Tab order too; a box put there before is removed.
    void setSyncBox(QWidget *box);
    QWidget *syncBox() const { return m_syncBox; }

    SettingsSwitch *blockSwitch(StatsHideableBlock block) const { return m_switches.at(block); }
    StatisticsBackupSection *backupSection() const { return m_backup; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    void refresh();
    void orderTabStops();

    StatsBlockVisibility &m_visibility;
    std::map<StatsHideableBlock, SettingsSwitch *> m_switches;
    QVBoxLayout *m_syncSlot;
    QPointer<QWidget> m_syncBox;
    StatisticsBackupSection *m_backup;
};

} // namespace Tavelune
