#pragma once

#include "Tavelune/Analytics/AnalyticsSound.h"
#include "Tavelune/Timer/Ports/AnalyticsDayFeature.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <variant>

namespace Platform {
class UserDefaults;
}

namespace Tavelune {

// What a meter of audible time measures.
enum class AnalyticsMeter { sounds, lofi };

QString toString(AnalyticsMeter meter);

// How often one event may be sent: once per installation under a latch name,
// or at most `max` times per local calendar day of the event's date.
struct AnalyticsSendLimit
{
    struct Once
    {
        QString latch;
        bool operator==(const Once &) const = default;
    };
    struct PerDay
    {
        int max = 0;
        bool operator==(const PerDay &) const = default;
    };
    std::variant<Once, PerDay> kind;

    static AnalyticsSendLimit once(QString latch) { return { Once { std::move(latch) } }; }
    static AnalyticsSendLimit perDay(int max) { return { PerDay { max } }; }
    bool operator==(const AnalyticsSendLimit &) const = default;
};

// The persisted bookkeeping of usage analytics in user defaults: send limits,
// per-day sets of features, sounds and tracks, and per-day audible-time meters
// for the four most recent days written. Caches nothing. admit() runs on the
// analytics queue, the rest on the main thread; the two use disjoint keys.
class AnalyticsState final
{
public:
    static constexpr auto dayFeaturesKey = "analytics.dayFeatures";
    static constexpr auto daySoundsKey = "analytics.daySounds";
    static constexpr auto dayLofiTracksKey = "analytics.dayLofiTracks";
    static constexpr auto dayMetersKey = "analytics.dayMeters";
    static constexpr int keptDays = 4;

    explicit AnalyticsState(Platform::UserDefaults &defaults);

    // True when the event may be sent now; consumes the permit.
    bool admit(const AnalyticsSendLimit &limit, const QString &event, const QDateTime &at);

    QStringList dayValues(const QString &key, const QString &day) const;
    // True when the value was new for the day and the day is still kept.
    bool insertDayValue(const QString &value, const QString &key, const QString &day);
    bool noteDayFeature(AnalyticsDayFeature feature, const QString &day);
    QSet<AnalyticsDayFeature> dayFeatures(const QString &day) const;
    QSet<AnalyticsSound> daySounds(const QString &day) const;

    double meterSeconds(AnalyticsMeter meter, const QString &day) const;
    // Adds the seconds (nothing for a negative amount); answers the day's new total.
    double addMeterSeconds(AnalyticsMeter meter, const QString &day, double seconds);

    Platform::UserDefaults &defaults() const { return m_defaults; }

private:
    Platform::UserDefaults &m_defaults;
};

} // namespace Tavelune
