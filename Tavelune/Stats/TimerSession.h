#pragma once

#include "Tavelune/Stats/SessionStatus.h"
#include "Tavelune/Stats/SessionStopReason.h"
#include "Tavelune/Stats/SessionType.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

namespace Tavelune {

// One recorded focus or break countdown. Identified by `id`; a plain value that
// may be copied to any thread.
struct TimerSession
{
    QUuid id;
    SessionType type = SessionType::work;
    QDateTime startedAt;
    std::optional<QDateTime> endedAt;
    QDateTime lastSeenAt;
    QDateTime updatedAt;
    qint64 plannedDurationSec = 0;
    std::optional<qint64> activeDurationSec;
    SessionStatus status = SessionStatus::running;
    std::optional<SessionStopReason> stopReason;
    QString localDateKey;
    QString timezone;
    bool legacy = false;
    std::optional<QUuid> projectId;
    std::optional<QString> label;

    const QDateTime &date() const { return startedAt; }
    double duration() const { return activeDurationSec ? double(*activeDurationSec) : 0.0; }
    qint64 overrunSec() const
    {
        return std::max<qint64>(0, activeDurationSec.value_or(0) - plannedDurationSec);
    }
    qint64 underrunSec() const
    {
        return std::max<qint64>(0, plannedDurationSec - activeDurationSec.value_or(0));
    }
    bool hasPlan() const { return !legacy && plannedDurationSec > 0; }

    // Whether a stored or left-behind session is believable: durations within a
    // day, a start between 2000 and 2100 and a plausible day key.
    bool isSane() const;
    // The day key has the form year-month-day within range and names a year
    // within one of the start's local year.
    bool hasPlausibleDateKey() const;

    friend bool operator==(const TimerSession &a, const TimerSession &b);
};

size_t qHash(const TimerSession &session, size_t seed = 0);

} // namespace Tavelune
