#pragma once

#include <QDateTime>
#include <QFont>
#include <QString>

namespace Tavelune {

// A font of the statistics page with its size in points (logical pixels);
// views derive their spacings from the size.
struct StatsTextStyle
{
    QFont font;
    qreal size = 0;

    // Made once on first use and kept for the process.
    static const StatsTextStyle &figure(); // summary figures: 23, semibold, digits face
    static const StatsTextStyle &detail(); // detail lines: 10, medium
    static const StatsTextStyle &mono(); // ledger rows: 12, digits face

    static const QFont &captionFont(); // 9, semibold
    static const QFont &bodyFont(); // 12
    static const QFont &smallFont(); // 9
};

// Clock times in the user's convention: the locale's short time format
// ("9:05 AM", "09:05"), and the same without minutes for hour labels.
namespace StatsTimeFormat {

// Hours and minutes of the local time of `moment`.
QString time(const QDateTime &moment);
// The hour alone with its day-period marker in a 12-hour convention.
QString hour(const QDateTime &moment);
// Whether the locale's short time format marks the day period ("a" or "A"
// outside quotes).
bool uses12HourClock();

// The parts of a time format: the format without its minutes and seconds,
// without its seconds (some locales' short form has them), and whether it has
// a day-period marker.
QString hourOnlyFormat(const QString &timeFormat);
QString hoursAndMinutesFormat(const QString &timeFormat);
bool hasDayPeriod(const QString &timeFormat);

} // namespace StatsTimeFormat

} // namespace Tavelune
