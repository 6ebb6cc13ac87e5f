/*
 * Holds the fixed strings of the settings tabs and turns a toolbar index back into a tab. The four
 * string functions read one table through textsOf, which uses the enum's value as the index.
 */
#include "Tavelune/Settings/SettingTab.h"

namespace Tavelune {

namespace {

struct SettingTabTexts
{
    const char *identifier;
    const char *label;
    const char *symbol;
    const char *title;
};

const SettingTabTexts &textsOf(SettingTab tab)
{
    // Rows stand in the enum's order: projects has value 4 and reads the fifth row. A new tab
    // needs its row here and a larger array size.
    static constexpr std::array<SettingTabTexts, 5> texts { {
        { "settings.tab.general", "prefs_general", "gear", "prefs_general_navTitle" },
        { "settings.tab.sound", "prefs_sounds", "speaker.wave.2", "prefs_sounds_navTitle" },
        { "settings.tab.behaviour", "prefs_behavior", "switch.2", "prefs_behavior_navTitle" },
        { "settings.tab.statistics", "prefs_stats_title", "chart.bar.xaxis", "prefs_stats_navTitle" },
        { "settings.tab.projects", "prefs_projects_title", "tag", "prefs_projects_navTitle" },
    } };
    return texts[size_t(tab)];
}

} // namespace

QString toolbarIdentifier(SettingTab tab)
{
    return QString::fromLatin1(textsOf(tab).identifier);
}

QString toolbarLabelKey(SettingTab tab)
{
    return QString::fromLatin1(textsOf(tab).label);
}

QString toolbarSymbol(SettingTab tab)
{
    return QString::fromLatin1(textsOf(tab).symbol);
}

QString navigationTitleKey(SettingTab tab)
{
    return QString::fromLatin1(textsOf(tab).title);
}

std::optional<SettingTab> settingTabAt(int index)
{
    // Tested while still signed: cast to size_t, -1 would become a huge index.
    if (index < 0 || index >= int(allSettingTabs.size()))
        return std::nullopt;
    return allSettingTabs[size_t(index)];
}

} // namespace Tavelune
