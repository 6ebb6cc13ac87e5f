/*
 * Builds duration texts from whole hours and minutes, with unit texts that are looked up again
 * only when the locale changes.
 */
#include "Tavelune/Stats/StatsDurationUnit.h"

#include "MoreUI/Localization/Localized.h"

#include <algorithm>
#include <mutex>
#include <optional>

namespace Tavelune {

StatsDurationUnit::Units StatsDurationUnit::units()
{
    static std::mutex lock;
    static std::optional<Units> cached;
    const QString identifier = MoreUI::defaultLocale().identifier();
    std::lock_guard guard(lock);
    if (!cached || cached->localeIdentifier != identifier)
        cached = Units { identifier, MoreUI::localized(QStringLiteral("stats_unit_hour_short")),
            MoreUI::localized(QStringLiteral("stats_unit_minute_short")) };
    // A copy made under the lock, so another thread can refill the entry while the caller still
    // uses its texts.
    return *cached;
}

QString formatDuration(qint64 seconds)
{
    const qint64 s = std::max<qint64>(seconds, 0);
    const qint64 hours = s / 3600;
    const qint64 minutes = s % 3600 / 60;
    const StatsDurationUnit::Units u = StatsDurationUnit::units();
    if (seconds >= 3600) {
        // Full hours drop the minutes: 7200 gives 2 hours alone, 3900 gives 1 hour and 5 minutes.
        if (minutes == 0)
            return QString::number(hours) + u.hour;
        return QString::number(hours) + u.hour + u' ' + QString::number(minutes) + u.minute;
    }
    return QString::number(minutes) + u.minute;
}

} // namespace Tavelune
