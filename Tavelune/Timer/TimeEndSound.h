#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <QJsonValue>

namespace Tavelune {

// The end-of-countdown sound choice, stored by code.
enum class TimeEndSound : int { sound1 = 0, sound2 = 1, sound3 = 2, sound4 = 3, sound5 = 4, noSound = 5 };

QJsonValue toJson(TimeEndSound value);
Vodoziriru::Result<void> fromJson(const QJsonValue &json, TimeEndSound &out);

} // namespace Tavelune
