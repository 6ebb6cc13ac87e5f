/*
 * Turns user defaults into send permits and per-day records, reading them afresh on each call.
 * admit() works on latch and counter keys, while the day methods read a whole dictionary keyed by
 * day, change one entry, prune old days and write it back. A dictionary of an unexpected shape
 * reads as empty, so the next write replaces it.
 */
#include "Tavelune/Analytics/AnalyticsState.h"

#include "Platform/UserDefaults.h"
#include "Tavelune/Stats/StatsCalendar.h"

#include <algorithm>

namespace Tavelune {

using namespace Qt::StringLiterals;

namespace {

// A day dictionary whose every entry is a list of texts; empty otherwise.
QVariantMap daySets(const Platform::UserDefaults &defaults, const QString &key)
{
    const auto stored = defaults.dictionary(key);
    if (!stored)
        return {};
    for (const QVariant &entry : *stored) {
        if (entry.typeId() == QMetaType::QStringList)
            continue;
        // A generic list passes only if its items are all strings. One foreign item discards the
        // whole dictionary, not just that day.
        if (entry.typeId() != QMetaType::QVariantList)
            return {};
        const QVariantList items = entry.toList();
        if (!std::all_of(items.begin(), items.end(),
                [](const QVariant &item) { return item.typeId() == QMetaType::QString; }))
            return {};
    }
    return *stored;
}

// A day dictionary whose every entry maps texts to numbers; empty otherwise.
QVariantMap dayMeters(const Platform::UserDefaults &defaults)
{
    const auto stored = defaults.dictionary(QString::fromLatin1(AnalyticsState::dayMetersKey));
    if (!stored)
        return {};
    for (const QVariant &entry : *stored) {
        if (entry.typeId() != QMetaType::QVariantMap)
            return {};
        const QVariantMap meters = entry.toMap();
        for (const QVariant &value : meters) {
            // Totals are written as doubles, but integer types are accepted too, so a whole number
            // held as an integer does not void the dictionary.
            const int type = value.typeId();
            if (type != QMetaType::Double && type != QMetaType::LongLong && type != QMetaType::Int)
                return {};
        }
    }
    return *stored;
}

// Keeps the most recent days: day keys sort as plain text.
void prune(QVariantMap &days)
{
    // The map is ordered by key, so begin() is the earliest day. With five days stored, the first
    // goes and four remain.
    while (days.size() > AnalyticsState::keptDays)
        days.erase(days.begin());
}

} // namespace

QString toString(AnalyticsMeter meter)
{
    return meter == AnalyticsMeter::sounds ? u"sounds"_s : u"lofi"_s;
}

AnalyticsState::AnalyticsState(Platform::UserDefaults &defaults)
    : m_defaults(defaults)
{ }

bool AnalyticsState::admit(const AnalyticsSendLimit &limit, const QString &event, const QDateTime &at)
{
    if (const auto *once = std::get_if<AnalyticsSendLimit::Once>(&limit.kind)) {
        const QString key = u"analytics.latch."_s + once->latch;
        if (m_defaults.boolValue(key))
            return false;
        // The latch is set before the caller sends anything, so an event lost later is not
        // admitted again.
        m_defaults.setBool(key, true);
        return true;
    }
    const int max = std::get<AnalyticsSendLimit::PerDay>(limit.kind).max;
    // The day comes from the event's own date, not from the moment this runs on the queue.
    const QString today = StatsCalendar::dayKey(at);
    const QString dayKey = u"analytics.cap."_s + event + u".day"_s;
    const QString countKey = u"analytics.cap."_s + event + u".count"_s;
    // A negative stored count is read as 0, so it cannot grant extra permits.
    const qint64 count = std::max<qint64>(0, m_defaults.integer(countKey));
    if (m_defaults.string(dayKey) == today) {
        // With max 2 and a stored count of 1, the call stores 2 and admits; the next one finds 2
        // >= 2 and refuses.
        if (count >= max)
            return false;
        m_defaults.setInteger(countKey, count + 1);
        return true;
    }
    // Any day other than the stored one restarts the count, so this event becomes number 1. A
    // limit below 1 admits nothing.
    m_defaults.setString(dayKey, today);
    if (max < 1)
        return false;
    m_defaults.setInteger(countKey, 1);
    return true;
}

QStringList AnalyticsState::dayValues(const QString &key, const QString &day) const
{
    return daySets(m_defaults, key).value(day).toStringList();
}

bool AnalyticsState::insertDayValue(const QString &value, const QString &key, const QString &day)
{
    QVariantMap days = daySets(m_defaults, key);
    QStringList values = days.value(day).toStringList();
    if (values.contains(value))
        return false;
    values.append(value);
    // Sorting makes the stored list independent of the order in which values arrived.
    std::sort(values.begin(), values.end());
    days.insert(day, values);
    prune(days);
    m_defaults.set(key, days);
    // A day older than the kept ones is dropped again at once: nothing new is kept.
    return days.contains(day);
}

bool AnalyticsState::noteDayFeature(AnalyticsDayFeature feature, const QString &day)
{
    return insertDayValue(toString(feature), QString::fromLatin1(dayFeaturesKey), day);
}

QSet<AnalyticsDayFeature> AnalyticsState::dayFeatures(const QString &day) const
{
    QSet<AnalyticsDayFeature> features;
    for (const QString &name : dayValues(QString::fromLatin1(dayFeaturesKey), day))
        if (const auto feature = analyticsDayFeature(name))
            features.insert(*feature);
    return features;
}

QSet<AnalyticsSound> AnalyticsState::daySounds(const QString &day) const
{
    QSet<AnalyticsSound> sounds;
    for (const QString &name : dayValues(QString::fromLatin1(daySoundsKey), day))
        if (const auto sound = analyticsSound(name))
            sounds.insert(*sound);
    return sounds;
}

double AnalyticsState::meterSeconds(AnalyticsMeter meter, const QString &day) const
{
    return dayMeters(m_defaults).value(day).toMap().value(toString(meter)).toDouble();
}

double AnalyticsState::addMeterSeconds(AnalyticsMeter meter, const QString &day, double seconds)
{
    QVariantMap days = dayMeters(m_defaults);
    QVariantMap meters = days.value(day).toMap();
    // A missing meter starts at 0. From 90 seconds, adding 30 gives 120, while adding -5 leaves
    // 90.
    const double total = meters.value(toString(meter)).toDouble() + std::max(0.0, seconds);
    meters.insert(toString(meter), total);
    days.insert(day, meters);
    prune(days);
    m_defaults.set(QString::fromLatin1(dayMetersKey), days);
    return total;
}

} // namespace Tavelune
