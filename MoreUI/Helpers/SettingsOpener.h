#pragma once

class QObject;

namespace MoreUI {

// Opens the program's settings window from code: triggers the first enabled
// menu action of the settings role (QAction::PreferencesRole) among the
// windows' actions; without one, calls the delegate's showSettingsWindow()
// or, failing that, its showPreferencesWindow(). Nothing happens when
// neither exists.
void openSettings(QObject *delegate = nullptr);

} // namespace MoreUI
