#pragma once

#include "Tavelune/WhatsNew/ReleaseNotes.h"

class QWidget;

namespace Tavelune {

class SingletonWindow;

// The one What's New window: 500 wide, 560 to 1000 high, closed by its close
// button, Escape or Return.
namespace WhatsNewWindow {

static constexpr int windowWidth = 500, minHeight = 560, maxHeight = 1000;

// Raises the open window, or opens one listing `releases`; opens nothing
// when there is nothing to list.
void show(const QList<Release> &releases, const QString &currentVersion);
SingletonWindow &slot();

} // namespace WhatsNewWindow
} // namespace Tavelune
