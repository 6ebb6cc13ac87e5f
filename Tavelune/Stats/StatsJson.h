#pragma once

#include "Tavelune/Stats/LegacySession.h"
#include "Tavelune/Stats/SessionTombstone.h"
#include "Tavelune/Stats/StatsProject.h"
#include "Tavelune/Stats/TimerSession.h"
#include "Vodoziriru/Extensions/JsonCoding.h"

// Strict JSON coding of the statistics records: keys are the field names,
// absent optional fields are left out, every required field must be present
// with a value of its type. Dates follow the coding pass's date strategy; the
// statistics files use JsonDateStrategy::iso8601.
namespace Tavelune {

QJsonValue toJson(const TimerSession &session);
Vodoziriru::Result<void> fromJson(const QJsonValue &json, TimerSession &out);

QJsonValue toJson(const StatsProject &project);
Vodoziriru::Result<void> fromJson(const QJsonValue &json, StatsProject &out);

QJsonValue toJson(const SessionTombstone &tombstone);
Vodoziriru::Result<void> fromJson(const QJsonValue &json, SessionTombstone &out);

QJsonValue toJson(LegacySessionType type);
Vodoziriru::Result<void> fromJson(const QJsonValue &json, LegacySessionType &out);
QJsonValue toJson(const LegacySession &session);
Vodoziriru::Result<void> fromJson(const QJsonValue &json, LegacySession &out);

} // namespace Tavelune
