/*
 * Builds the behaviour tab from one table: each entry becomes a switch, set in a row with its
 * title and help key and placed in one of two boxes. The switches get closures that read and write
 * the setting where it lives, so the view keeps no copy of it. When the settings record or the
 * window-mode controller signals a change, refresh passes it on to every switch.
 */
#include "Tavelune/Settings/SettingsBehaviourView.h"

#include "Tavelune/MainWindow/MainWindowModeController.h"
#include "Tavelune/Settings/SettingsBlockWithToggle.h"
#include "Tavelune/Settings/SettingsDivider.h"
#include "Tavelune/Settings/SettingsGroupBox.h"
#include "Tavelune/Settings/SettingsSwitch.h"
#include "Tavelune/Timer/ConfigFile.h"

#include "MoreUI/Controls/Space.h"
#include "MoreUI/Localization/Localized.h"

#include <QVBoxLayout>

namespace Tavelune {

namespace {

struct BehaviourRow
{
    const char *title;
    const char *help;
    bool ConfigFile::*field; // none: the window-mode controller's pin
};

// The position here is also the index toggle() takes and decides the box, so a row inserted in the
// middle moves the later ones along and may push one into the other box.
constexpr std::array<BehaviourRow, SettingsBehaviourView::switchCount> behaviourRows { {
    { "prefs_keep_on_top_title", "prefs_keep_on_top_help", nullptr },
    { "prefs_hide_when_play_title", "prefs_hide_when_play_help", &ConfigFile::wndHideOnPlayPress },
    { "prefs_hide_panel_on_start_title", "prefs_hide_panel_on_start_help",
        &ConfigFile::hidePanelOnTimerStart },
    { "prefs_hide_header_player_title", "prefs_hide_header_player_help",
        &ConfigFile::hideHeaderPlayerControls },
    { "prefs_autostop_time_up_title", "prefs_autostop_time_up_help", &ConfigFile::autoStopWhenTimesUp },
    { "prefs_focus_sleep_prevention_title", "prefs_focus_sleep_prevention_help",
        &ConfigFile::proPreventSleep },
    { "prefs_focus_break_autoswitch_title", "prefs_focus_break_autoswitch_help",
        &ConfigFile::autoSwitchFocusBreak },
    { "prefs_restore_timer_title", "prefs_restore_timer_help", &ConfigFile::restoreTimerAfterQuit },
} };

// Takes the title already translated. A null field selects the controller's pin.
SettingsSwitch *behaviourSwitch(const QString &title, bool ConfigFile::*field)
{
    if (!field)
        return new SettingsSwitch(
            title, [] { return MainWindowModeController::shared().isPinned(); },
            [](bool on) { MainWindowModeController::shared().setIsPinned(on); });
    // Only the member pointer is captured; the record is fetched at each call, so the switch reads
    // the current value and not the one from construction.
    return new SettingsSwitch(
        title, [field] { return ConfigFile::stored().*field; },
        [field](bool on) { ConfigFile::setField(field, on); });
}

} // namespace

SettingsBehaviourView::SettingsBehaviourView(QWidget *parent)
    : QWidget(parent)
{
    using MoreUI::localized;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 20);
    layout->setSpacing(0);
    SettingsGroupBox *boxes[]
        = { new SettingsGroupBox(localized(QStringLiteral("prefs_behavior_block_title")), this),
              new SettingsGroupBox(localized(QStringLiteral("prefs_behavior_timer_box_title")), this) };
    for (size_t i = 0; i < behaviourRows.size(); ++i) {
        // Indexes 0 to 3 give box 0 and 4 to 7 give box 1. A ninth row would give 2, past the end
        // of the two boxes.
        SettingsGroupBox *box = boxes[i / 4];
        // A divider goes before a row unless it is its box's first, here rows 0 and 4.
        if (i % 4 != 0)
            box->addRow(new SettingsDivider);
        const QString title = localized(QString::fromLatin1(behaviourRows[i].title));
        m_switches[i] = behaviourSwitch(title, behaviourRows[i].field);
        box->addRow(new SettingsBlockWithToggle(
            title, QString(), Qt::AlignVCenter, QString::fromLatin1(behaviourRows[i].help), m_switches[i]));
    }
    layout->addWidget(boxes[0]);
    layout->addWidget(new MoreUI::Space(30.0, MoreUI::SpaceDirection::both, this));
    layout->addWidget(boxes[1]);

    // Two sources are followed because the pin is read from the controller and the other seven
    // values from the record.
    connect(ConfigFile::document().get(), &Vodoziriru::ObservableObject::objectWillChange, this,
        &SettingsBehaviourView::refresh);
    connect(&MainWindowModeController::shared(), &Vodoziriru::ObservableObject::objectWillChange, this,
        &SettingsBehaviourView::refresh);
}

void SettingsBehaviourView::refresh()
{
    for (SettingsSwitch *each : m_switches)
        each->refresh();
}

} // namespace Tavelune
