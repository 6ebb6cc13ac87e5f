#pragma once

#include "Tavelune/Stats/TimerSession.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QTimeZone>

#include <optional>
#include <vector>

namespace Tavelune {

// Day keys: the local calendar day of a moment written "%04d-%02d-%02d".
// Sessions keep the key they were recorded under; nothing here recomputes it.
namespace StatsCalendar {

// The key of the day that contains `date`, in the given zone or, without one,
// in the zone that is current now (Gregorian calendar).
QString dayKey(const QDateTime &date, const std::optional<QTimeZone> &zone = std::nullopt);

} // namespace StatsCalendar

using SessionsByDay = QHash<QString, std::vector<TimerSession>>;

// Sessions under their stored day key, in list order within a day.
SessionsByDay groupSessionsByDay(const QList<TimerSession> &sessions);

} // namespace Tavelune
