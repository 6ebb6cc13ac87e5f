#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <QJsonValue>

namespace Tavelune {

// The ticking-sound choice, stored by code.
enum class TickSound : int { tick1 = 0, tick2 = 1, tick3 = 2, tick4 = 3, noSound = 4 };

QJsonValue toJson(TickSound value);
Vodoziriru::Result<void> fromJson(const QJsonValue &json, TickSound &out);

} // namespace Tavelune
