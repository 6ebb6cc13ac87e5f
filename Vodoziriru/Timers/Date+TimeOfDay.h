#pragma once

#include <QDateTime>

#include <optional>

namespace Vodoziriru {

// Date(hrs:mins:sec:nanoSec:): the day of `now` in the current calendar and
// time zone, at the given time of day. The parts are not range-checked: values
// beyond their range carry into the larger units. No value when the calendar
// forms no date from them.
std::optional<QDateTime> todayAt(
    qint64 hrs, qint64 mins, qint64 sec, qint64 nanoSec, const QDateTime &now = QDateTime::currentDateTime());

} // namespace Vodoziriru
