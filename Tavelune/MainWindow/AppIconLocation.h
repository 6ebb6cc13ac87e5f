#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <QJsonValue>

namespace Tavelune {

// Where the program shows its icon: the tray (menu bar), the task bar (dock) or both. Stored by code.
enum class AppIconLocation : int { tray = 0, dock = 1, trayAndDock = 2 };

QJsonValue toJson(AppIconLocation value);
Vodoziriru::Result<void> fromJson(const QJsonValue &json, AppIconLocation &out);

} // namespace Tavelune
