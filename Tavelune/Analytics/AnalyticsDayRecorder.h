#pragma once

#include "Tavelune/Analytics/AnalyticsState.h"
#include "Vodoziriru/Extensions/Calendar.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace Tavelune {

// Notes, for the local day of each event, the features used, the ambient
// sounds heard, the music tracks played, and how long ambient sound and music
// were audible, into the persisted analytics state. Writes nothing while the
// user has analytics switched off. Time asleep is not counted, and at most the
// last 96 hours of one audible stretch are. Main thread; every moment is given.
class AnalyticsDayRecorder final
{
public:
    static constexpr qint64 maxIntervalSeconds = 96 * 3600;

    AnalyticsDayRecorder(
        AnalyticsState &state, std::optional<Vodoziriru::Calendar> calendar, std::function<bool()> isEnabled);

    // True when the feature was written for its day now for the first time.
    bool noteFeature(AnalyticsDayFeature feature, const QDateTime &at);
    void noteSounds(const QSet<AnalyticsSound> &sounds, const QDateTime &at);
    void noteTrack(const QString &trackID, const QDateTime &at);

    void setAudible(AnalyticsMeter meter, bool audible, const QDateTime &at);
    void systemWillSleep(const QDateTime &at);
    void systemDidWake(const QDateTime &at);
    // Writes the time measured so far and goes on measuring from `at`.
    void checkpoint(const QDateTime &at);
    // Drops the time measured so far and measures from `at`.
    void restartOpenMeters(const QDateTime &at);

private:
    QString dayKey(const QDateTime &at) const;
    void moveCachesTo(const QString &day);
    void addInterval(AnalyticsMeter meter, const QDateTime &start, const QDateTime &end);

    AnalyticsState &m_state;
    std::function<bool()> m_isEnabled;
    std::optional<Vodoziriru::Calendar> m_fixedCalendar;
    QString m_cacheDay;
    QSet<AnalyticsDayFeature> m_cachedFeatures;
    QSet<AnalyticsSound> m_cachedSounds;
    QSet<QString> m_cachedTracks;
    QSet<AnalyticsMeter> m_audible;
    QHash<AnalyticsMeter, QDateTime> m_openSince;
    bool m_isAsleep = false;
};

} // namespace Tavelune
