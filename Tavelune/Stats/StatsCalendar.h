#pragma once

#include "Tavelune/Stats/TimerSession.h"
#include "Vodoziriru/Extensions/Calendar.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace Tavelune {

// Day keys: the local calendar day of a moment written "%04d-%02d-%02d".
// Sessions keep the key they were recorded under; nothing here recomputes it.
namespace StatsCalendar {

// The key of the day that contains `date` in the given calendar or, without
// one, in the Gregorian calendar of the time zone that is current now.
QString dayKey(const QDateTime &date, const std::optional<Vodoziriru::Calendar> &calendar = std::nullopt);

// A Gregorian calendar in the current time zone, made afresh on every call so
// that it follows a change of zone.
Vodoziriru::Calendar dayCalendar();

// The first instant of the day a key names, in the calendar's time zone. Empty
// and non-numeric pieces are skipped; out-of-range months and days roll over
// (2025-13-01 is 2026-01-01). Nothing unless exactly three numbers remain.
std::optional<QDateTime> date(const QString &fromDayKey, const Vodoziriru::Calendar &calendar);

} // namespace StatsCalendar

using SessionsByDay = QHash<QString, std::vector<TimerSession>>;

// Sessions under their stored day key, in list order within a day.
SessionsByDay groupSessionsByDay(const QList<TimerSession> &sessions);

} // namespace Tavelune
