/*
 * Builds the general tab's three boxes and keeps their controls in step with the stored settings.
 * Tiles and most switches write a field of the settings record; the record's change signal then
 * runs refresh, which sets the tiles, shows or hides the countdown rows and refreshes the
 * switches. The login switch instead asks and changes the login item, and the shortcut recorder is
 * left out of refresh. The constructor ends with a refresh, which needs all tiles, rows and
 * switches to exist.
 */
#include "Tavelune/Settings/SettingsGeneralView.h"

#include "Platform/UserDefaults.h"
#include "Tavelune/Onboarding/PreludeSettingsView.h"
#include "Tavelune/Settings/ChooseItem.h"
#include "Tavelune/Settings/SettingsBlockWithToggle.h"
#include "Tavelune/Settings/SettingsDivider.h"
#include "Tavelune/Settings/SettingsGroupBox.h"
#include "Tavelune/Settings/SettingsSwitch.h"
#include "Tavelune/Shell/ShortcutRecorder.h"
#include "Tavelune/Timer/ConfigFile.h"

#include "MoreUI/Localization/Localized.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Tavelune {

namespace {

using MoreUI::localized;

// Both closures carry the same member pointer, so the switch reads and writes one field, looked up
// in the record at each call.
SettingsSwitch *recordSwitch(const char *titleKey, bool ConfigFile::*field)
{
    return new SettingsSwitch(
        localized(QString::fromLatin1(titleKey)), [field] { return ConfigFile::stored().*field; },
        [field](bool on) { ConfigFile::setField(field, on); });
}

// Title and subtitle are translated here, while the help key is passed on as it is because the
// help button's content looks it up. A null subtitle or help key leaves that part out of the row.
SettingsBlockWithToggle *row(const char *titleKey, const char *subtitleKey, Qt::Alignment alignment,
    const char *helpKey, QWidget *control)
{
    return new SettingsBlockWithToggle(localized(QString::fromLatin1(titleKey)),
        subtitleKey ? localized(QString::fromLatin1(subtitleKey)) : QString(), alignment,
        helpKey ? std::optional(QString::fromLatin1(helpKey)) : std::nullopt, control);
}

struct LocationTile
{
    const char *image;
    const char *label;
    AppIconLocation location;
};

// The order shown, and the index shared by m_tiles and tile(): refresh compares tile i with the
// location of entry i.
constexpr std::array<LocationTile, 3> locationTiles { {
    { "AppIconLocationTray", "key_menubar", AppIconLocation::tray },
    { "AppIconLocationDock", "key_dock", AppIconLocation::dock },
    { "AppIconLocationDockAndTray", "key_menubar_and_dock", AppIconLocation::trayAndDock },
} };

} // namespace

SettingsGeneralView::SettingsGeneralView(QWidget *parent, Platform::LaunchAtLogin login)
    : QWidget(parent)
    , m_loginItem(std::move(login))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 20);
    layout->setSpacing(16);

    // These closures need the view's own m_loginItem and so capture the view; those of the other
    // switches do not.
    m_login = new SettingsSwitch(
        localized(QStringLiteral("prefs_appearance_autostart_title")),
        [this] { return m_loginItem.isEnabled(); },
        // A failure is in the diagnostic log; the switch then shows the entry as it is.
        [this](bool on) { (void)m_loginItem.setEnabled(on); });
    m_recorder = new ShortcutRecorder(
        GlobalShortcuts::shared(), QString::fromLatin1(GlobalShortcuts::toggleMainWindow));
    m_recorder->setAccessibleName(localized(QStringLiteral("prefs_shortcut_togglewindow_title")));
    auto *startup
        = new SettingsGroupBox(localized(QStringLiteral("prefs_appearance_autostart_box_title")), this);
    startup->addRow(row("prefs_appearance_autostart_title", nullptr, Qt::AlignVCenter,
        "prefs_appearance_autostart_help", m_login));
    startup->addRow(new SettingsDivider);
    startup->addRow(row("prefs_shortcut_togglewindow_title", nullptr, Qt::AlignVCenter,
        "prefs_shortcut_togglewindow_help", m_recorder));
    layout->addWidget(startup);

    auto *tiles = new QWidget;
    auto *tilesLayout = new QHBoxLayout(tiles);
    tilesLayout->setContentsMargins(0, 0, 0, 0);
    tilesLayout->setSpacing(10);
    m_tileGroup = new QButtonGroup(tiles);
    // The group does not enforce a single choice. Which tile is chosen comes from the record, in
    // refresh, and the group is what the Tab stop is placed in.
    m_tileGroup->setExclusive(false);
    for (size_t i = 0; i < locationTiles.size(); ++i) {
        const LocationTile &each = locationTiles[i];
        // Starts unchosen, whatever is stored; the refresh at the end of the constructor marks the
        // right tile. The location is copied into the closure, so each tile writes its own.
        m_tiles[i] = new ChooseItem(
            QString::fromLatin1(each.image), localized(QString::fromLatin1(each.label)), false,
            [location = each.location] { ConfigFile::setField(&ConfigFile::appIconLocation, location); },
            tiles);
        tilesLayout->addWidget(m_tiles[i], 0, Qt::AlignTop);
        m_tileGroup->addButton(m_tiles[i]);
    }
    m_menubar = recordSwitch("prefs_appearance_menubarclock_title", &ConfigFile::proDynamicIconMenubar);
    m_dock = recordSwitch("prefs_appearance_dockclock_title", &ConfigFile::proDynamicIconDock);
    auto *icon = new SettingsGroupBox(localized(QStringLiteral("prefs_appearance_icon_box_title")), this);
    m_locationRow = row("prefs_appearance_iconin_title", nullptr, Qt::AlignTop, nullptr, tiles);
    icon->addRow(m_locationRow);
    // Kept as a member because it must be hidden together with its row; left visible, it would
    // draw a line with nothing below it.
    m_menubarDivider = new SettingsDivider;
    icon->addRow(m_menubarDivider);
    m_menubarRow = row("prefs_appearance_menubarclock_title", nullptr, Qt::AlignVCenter,
        "prefs_appearance_menubarclock_help", m_menubar);
    icon->addRow(m_menubarRow);
    m_dockDivider = new SettingsDivider;
    icon->addRow(m_dockDivider);
    m_dockRow = row("prefs_appearance_dockclock_title", nullptr, Qt::AlignVCenter,
        "prefs_appearance_dockclock_help", m_dock);
    icon->addRow(m_dockRow);
    layout->addWidget(icon);

    // Changing the switch here is a choice made with the disclosure in view:
    // the analytics service settles at the next launch.
    m_analytics = new SettingsSwitch(
        localized(QStringLiteral("prelude_settings_analytics_title")),
        [] { return ConfigFile::stored().analyticsEnabled; },
        [](bool on) {
            // Stored before the field is written, so whatever that write sets off already finds
            // the disclosure marked as seen. Switching off marks it too.
            Platform::UserDefaults::standard().setBool(PreludeSettingsView::disclosureSeenKey(), true);
            ConfigFile::setField(&ConfigFile::analyticsEnabled, on);
        });
    // The empty title makes a box without a heading.
    auto *analytics = new SettingsGroupBox(QString(), this);
    analytics->addRow(row("prelude_settings_analytics_title", "prelude_settings_analytics_subtitle",
        Qt::AlignVCenter, "prefs_analytics_help", m_analytics));
    layout->addWidget(analytics);

    connect(ConfigFile::document().get(), &Vodoziriru::ObservableObject::objectWillChange, this,
        &SettingsGeneralView::refresh);
    // The signal reports only later changes, so the first state has to be fetched here.
    refresh();
}

void SettingsGeneralView::refresh()
{
    // One copy serves the tiles and the row visibility, so both follow the same location even if
    // the record changes meanwhile.
    const ConfigFile config = ConfigFile::stored();
    for (size_t i = 0; i < locationTiles.size(); ++i)
        m_tiles[i]->setChoosen(config.appIconLocation == locationTiles[i].location);
    MoreUI::ChoiceButton::placeTabStop(*m_tileGroup);
    // Each icon counts as shown unless the other one is chosen alone: tray gives true and false,
    // dock gives false and true, trayAndDock gives true for both.
    const bool menubar = config.appIconLocation != AppIconLocation::dock;
    const bool dock = config.appIconLocation != AppIconLocation::tray;
    m_menubarDivider->setVisible(menubar);
    m_menubarRow->setVisible(menubar);
    m_dockDivider->setVisible(dock);
    m_dockRow->setVisible(dock);
    // Not part of the record, but asked again here along with the others.
    m_login->refresh();
    m_menubar->refresh();
    m_dock->refresh();
    m_analytics->refresh();
}

} // namespace Tavelune
