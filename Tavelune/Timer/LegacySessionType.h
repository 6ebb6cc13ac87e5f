#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <QJsonValue>

namespace Tavelune {

// The kind of a statistics entry written by older builds, stored by code.
enum class LegacySessionType : int { work = 0, break_ = 1 };

QJsonValue toJson(LegacySessionType value);
Vodoziriru::Result<void> fromJson(const QJsonValue &json, LegacySessionType &out);

} // namespace Tavelune
