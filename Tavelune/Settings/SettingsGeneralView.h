#pragma once

#include "Platform/LaunchAtLogin.h"

#include <QWidget>

#include <array>

class QButtonGroup;

namespace Tavelune {

class ChooseItem;
class SettingsBlockWithToggle;
class SettingsDivider;
class SettingsSwitch;
class ShortcutRecorder;

// The general tab: launch at login and the show/hide shortcut; where the
// icon goes (tray, task bar or both) with the countdown switch of each shown
// icon; and the consent to usage analytics. Every control writes its one
// setting; the views that apply them follow the settings record.
class SettingsGeneralView final : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsGeneralView(
        QWidget *parent = nullptr, Platform::LaunchAtLogin login = Platform::LaunchAtLogin());

    SettingsSwitch &loginSwitch() const { return *m_login; }
    ShortcutRecorder &recorder() const { return *m_recorder; }
    ChooseItem &tile(int index) const { return *m_tiles[size_t(index)]; }
    SettingsBlockWithToggle &locationRow() const { return *m_locationRow; }
    SettingsBlockWithToggle &menubarRow() const { return *m_menubarRow; }
    SettingsBlockWithToggle &dockRow() const { return *m_dockRow; }
    SettingsSwitch &menubarSwitch() const { return *m_menubar; }
    SettingsSwitch &dockSwitch() const { return *m_dock; }
    SettingsSwitch &analyticsSwitch() const { return *m_analytics; }

private:
    void refresh();

    Platform::LaunchAtLogin m_loginItem;
    SettingsSwitch *m_login;
    ShortcutRecorder *m_recorder;
    std::array<ChooseItem *, 3> m_tiles {};
    QButtonGroup *m_tileGroup; // one Tab stop for the three, the arrows between them
    SettingsBlockWithToggle *m_locationRow;
    SettingsDivider *m_menubarDivider;
    SettingsBlockWithToggle *m_menubarRow;
    SettingsDivider *m_dockDivider;
    SettingsBlockWithToggle *m_dockRow;
    SettingsSwitch *m_menubar;
    SettingsSwitch *m_dock;
    SettingsSwitch *m_analytics;
};

} // namespace Tavelune
