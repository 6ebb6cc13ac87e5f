/*
 * Builds a date from time parts on the current calendar's day for a given instant.
 */
#include "Vodoziriru/Timers/Date+TimeOfDay.h"

#include "Vodoziriru/Extensions/Date+Construction.h"

namespace Vodoziriru {

std::optional<QDateTime> todayAt(qint64 hrs, qint64 mins, qint64 sec, qint64 nanoSec, const QDateTime &now)
{
    const Calendar calendar = Calendar::current();
    // Converting the zone can change the day: 23:30 UTC is already tomorrow at UTC+2.
    const QDateTime local = now.toTimeZone(calendar.timeZone());
    return makeDate(calendar, calendar.timeZone(), era(local), year(local), month(local), day(local), hrs,
        mins, sec, nanoSec);
}

} // namespace Vodoziriru
