/*
 * Records launches and sufficiently long focus sessions in the user defaults and derives from them
 * the peak that is left pending. recordLaunch should run before any session is recorded, because
 * its one-time migration overwrites the lifetime count with the number from the statistics. The
 * clock, the defaults and that number are passed in, so the logic does not depend on the real
 * ones.
 */
#include "Tavelune/WhatsNew/ReviewBookkeeping.h"

#include "Tavelune/Stats/Stats.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Tavelune {
namespace {

// These names are the stored format: renaming one makes the value saved under the old name
// invisible.
const QString firstLaunchAtKey = QStringLiteral("review.firstLaunchAt");
const QString lastSessionAtKey = QStringLiteral("review.lastSessionAt");
const QString lifetimeKey = QStringLiteral("review.lifetimeFinishedSessions");
const QString lastPromptAtKey = QStringLiteral("review.lastPromptAt");
const QString lastPromptVersionKey = QStringLiteral("review.lastPromptVersion");
const QString migratedKey = QStringLiteral("review.migratedFromIRatelle");
const QString olderFirstLaunchKey = QStringLiteral("RatelleFirstLaunchDate");
const QString olderLastReviewKey = QStringLiteral("RatelleLastReviewDate");
const QString olderLastVersionKey = QStringLiteral("RatelleLastReviewVersion");
const QString olderLaunchesKey = QStringLiteral("RatelleLaunchesCounter");

constexpr std::array milestones { 5, 10, 25, 50, 100, 250 };

qint64 completedFocusSessionsInStats()
{
    const auto &sessions = Stats::shared().file().sessions;
    return std::count_if(sessions.begin(), sessions.end(), [](const TimerSession &s) {
        return s.type == SessionType::work && s.status == SessionStatus::completed;
    });
}

} // namespace

// The defaults are held by reference and must outlive this object.
ReviewBookkeeping::ReviewBookkeeping(
    Platform::UserDefaults &defaults, Clock clock, CompletedFocusCount completedFocusCount)
    : m_defaults(defaults)
    , m_clock(std::move(clock))
    , m_completedFocusCount(std::move(completedFocusCount))
{ }

ReviewBookkeeping::ReviewBookkeeping()
    : ReviewBookkeeping(
        Platform::UserDefaults::standard(), [] { return QDateTime::currentDateTime(); },
        completedFocusSessionsInStats)
{ }

// When the clock gives an invalid time the key is removed, so no outdated date stays behind.
void ReviewBookkeeping::storeNow(const QString &key)
{
    const QDateTime now = m_clock();
    if (now.isValid())
        m_defaults.setDate(key, now);
    else
        m_defaults.removeObject(key);
}

void ReviewBookkeeping::recordFinishedSession(int todayCount, double durationSec)
{
    // Written as a negation so that NaN is refused as well. Exactly 600 seconds counts; a shorter
    // session leaves the date, both counters and the pending peak untouched.
    if (!(durationSec >= minimumSessionSeconds))
        return;
    const QDateTime now = m_clock();
    // Has to be read before storeNow overwrites it. A gap of 5,400,000 ms gives 1.5 hours; with no
    // earlier session the largest double stands for an endless gap.
    const auto previous = m_defaults.date(lastSessionAtKey);
    m_hoursSincePreviousSession
        = previous ? double(previous->msecsTo(now)) / 3'600'000.0 : std::numeric_limits<double>::max();
    storeNow(lastSessionAtKey);
    const qint64 n = m_defaults.integer(lifetimeKey) + 1;
    m_defaults.setInteger(lifetimeKey, n);
    const QString streakKey = QString::fromLatin1(consecutiveCleanSessionsKey);
    m_defaults.setInteger(streakKey, m_defaults.integer(streakKey) + 1);
    // A milestone goes before the day's count: the 25th session gives a milestone even on a long
    // day. Otherwise a todayCount of 3 gives focusCompleted and 4 gives longDay.
    if (std::ranges::find(milestones, n) != milestones.end())
        setPendingPeak(Peak { Peak::milestone, int(n) });
    else
        setPendingPeak(Peak { todayCount < 4 ? Peak::focusCompleted : Peak::longDay });
}

void ReviewBookkeeping::recordLaunch()
{
    migrateOlderKeys();
    // Checked after the migration, so a first launch date taken from the older keys is kept
    // instead of being replaced by today.
    if (!m_defaults.contains(firstLaunchAtKey))
        storeNow(firstLaunchAtKey);
}

void ReviewBookkeeping::migrateOlderKeys()
{
    if (m_defaults.boolValue(migratedKey))
        return;
    if (const auto date = m_defaults.date(olderFirstLaunchKey))
        m_defaults.setDate(firstLaunchAtKey, *date);
    if (const auto date = m_defaults.date(olderLastReviewKey))
        m_defaults.setDate(lastPromptAtKey, *date);
    if (const auto version = m_defaults.string(olderLastVersionKey))
        m_defaults.setString(lastPromptVersionKey, *version);
    // Set even when no older keys exist, so sessions already in the statistics count towards the
    // milestones. The older launch counter is dropped without being carried over.
    m_defaults.setInteger(lifetimeKey, m_completedFocusCount());
    for (const QString &key :
        { olderLaunchesKey, olderFirstLaunchKey, olderLastReviewKey, olderLastVersionKey })
        m_defaults.removeObject(key);
    m_defaults.setBool(migratedKey, true);
}

} // namespace Tavelune
