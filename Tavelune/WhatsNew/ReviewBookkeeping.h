#pragma once

#include "Tavelune/Timer/Ports/ReviewPromptService.h"

#include <functional>
#include <limits>

namespace Tavelune {

// The review bookkeeping behind the review port: first launch, finished long
// focus sessions in all and in a row, the last one's end and moments of trouble,
// all in the user defaults, with the pending peak in memory. It never asks for
// a review itself. On the first launch it takes over the keys of the older
// review component once.
class ReviewBookkeeping final : public ReviewPromptService
{
public:
    using Clock = std::function<QDateTime()>;
    // The number of finished focus sessions in the statistics database.
    using CompletedFocusCount = std::function<qint64()>;

    static constexpr double minimumSessionSeconds = 600;

    ReviewBookkeeping(Platform::UserDefaults &defaults, Clock clock, CompletedFocusCount completedFocusCount);
    // The standard defaults, the wall clock and the loaded statistics.
    ReviewBookkeeping();

    Platform::UserDefaults &defaults() override { return m_defaults; }

    void recordFinishedSession(int todayCount, double durationSec) override;
    void recordLaunch() override;

    double hoursSincePreviousSession() const { return m_hoursSincePreviousSession; }

private:
    void migrateOlderKeys();
    void storeNow(const QString &key);

    Platform::UserDefaults &m_defaults;
    Clock m_clock;
    CompletedFocusCount m_completedFocusCount;
    double m_hoursSincePreviousSession = std::numeric_limits<double>::max();
};

} // namespace Tavelune
