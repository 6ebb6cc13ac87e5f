#pragma once

#include <QString>

#include <array>
#include <optional>

namespace Tavelune {

// The tabs of the settings window, in toolbar order.
enum class SettingTab : int { appearance = 0, sound = 1, behaviour = 2, statistics = 3, projects = 4 };

inline constexpr std::array allSettingTabs { SettingTab::appearance, SettingTab::sound, SettingTab::behaviour,
    SettingTab::statistics, SettingTab::projects };

// The toolbar item's identifier, label key, symbol and the window title key.
QString toolbarIdentifier(SettingTab tab);
QString toolbarLabelKey(SettingTab tab);
QString toolbarSymbol(SettingTab tab);
QString navigationTitleKey(SettingTab tab);

// The tab at a toolbar index, or none outside 0 to 4.
std::optional<SettingTab> settingTabAt(int index);

} // namespace Tavelune
