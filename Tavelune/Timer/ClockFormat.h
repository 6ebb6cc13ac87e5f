#pragma once

#include "Tavelune/Timer/DateFormatter.h"

#include <QDateTime>
#include <QString>

#include <memory>

namespace Tavelune {

// Hour texts for the countdown's wall clock and end time, and the one-letter
// A/P mark beside a 12-hour time, following the user's 12- or 24-hour
// preference. The preference and the formatters are worked out once and kept
// until the locale or the system time zone changes. Callable from any thread.
class ClockFormat final
{
public:
    ClockFormat() = delete;

    // "3" at 15:07 on a 12-hour clock (no leading zero), "15" on a 24-hour one ("00" to "23").
    static QString hourText(const QDateTime &date);
    // Whether the current locale shows a 12-hour clock; decided once per locale.
    static bool uses12HourClock();
    // The date and time of `moment` in local time, in the short forms of the
    // locale the clock follows: every date and time the program writes out.
    static QString dateTimeText(const QDateTime &moment);
    // Pattern "h" in the current locale and time zone.
    static std::shared_ptr<const DateFormatter> hourFormatter();
    // Pattern "a" with the symbols "A" and "P".
    static std::shared_ptr<const DateFormatter> meridiemFormatter();
    // Forgets the preference and the formatters; run when the locale or the time zone changes.
    static void invalidate();
    // Counts the invalidations, so that callers keeping texts know when to remake them.
    static quint64 generation();

    // Whether a time format (Qt's pattern letters) shows a 12-hour clock: it has an
    // AM/PM field outside quoted text.
    static bool formatUses12HourClock(const QString &timeFormat);

private:
    static void installObservers();
};

} // namespace Tavelune
