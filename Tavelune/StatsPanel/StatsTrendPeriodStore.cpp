/*
 * Loads the trends period from the user defaults at construction and writes it back when one is
 * selected. Whether a value was stored is tracked apart from whether it could be used.
 */
#include "Tavelune/StatsPanel/StatsTrendPeriodStore.h"

#include "Platform/UserDefaults.h"

#include <cmath>

namespace Tavelune {

namespace {

// A stored number that is a whole count; text that reads as one is not.
std::optional<qint64> storedCount(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Double: {
        const double number = value.toDouble();
        // The bound keeps the conversion to qint64 in range; NaN, infinities and fractions give no
        // count.
        if (std::isfinite(number) && number == std::trunc(number) && std::abs(number) < 1e15)
            return qint64(number);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

StatsTrendPeriodStore::StatsTrendPeriodStore(Platform::UserDefaults &defaults)
    : m_defaults(defaults)
{
    const QVariant stored = defaults.object(QString::fromLatin1(defaultsKey));
    m_hasStoredChoice = stored.isValid();
    // Anything other than 90 or 30 leaves the default week in place.
    const std::optional<qint64> days = storedCount(stored);
    if (days == dayCount(StatsTrendPeriod::quarter))
        period.set(StatsTrendPeriod::quarter);
    else if (days == dayCount(StatsTrendPeriod::month))
        period.set(StatsTrendPeriod::month);
}

void StatsTrendPeriodStore::select(StatsTrendPeriod next)
{
    const bool same = next == period();
    if (same && m_hasStoredChoice)
        return;
    // The flag and the stored number are updated before the period is published, so observers that
    // react find both done.
    m_hasStoredChoice = true;
    m_defaults.setInteger(QString::fromLatin1(defaultsKey), dayCount(next));
    if (!same)
        period.set(next);
}

} // namespace Tavelune
