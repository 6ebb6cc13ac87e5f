#pragma once

#include "Tavelune/Settings/SettingTab.h"

class QWidget;

namespace Tavelune {

// A new view of the tab's settings, laid out at the window's width.
QWidget *makeSettingsTab(SettingTab tab, QWidget *parent);

} // namespace Tavelune
