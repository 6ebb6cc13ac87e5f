#pragma once

#include "Tavelune/Timer/Ports/SharedPort.h"

#include "Platform/UserDefaults.h"

#include <QDateTime>

#include <optional>

namespace Tavelune {

// The review-request bookkeeping as the timer drives it: finished focus
// sessions, the streak of clean ones in `defaults()`, and a pending moment
// worth asking for a review.
class ReviewPromptService
{
public:
    // A moment worth a review request: a lifetime milestone of finished focus
    // sessions (`count` holds it), a finished focus, or a long day of them.
    struct Peak
    {
        enum Kind { milestone, focusCompleted, longDay };
        Kind kind = focusCompleted;
        int count = 0;
        bool operator==(const Peak &) const = default;
    };

    static constexpr auto consecutiveCleanSessionsKey = "review.consecutiveCleanSessions";
    static constexpr auto lastNegativeAtKey = "review.lastNegativeAt";

    virtual ~ReviewPromptService() = default;

    static ReviewPromptService &shared() { return SharedPort<ReviewPromptService>::get(); }
    static void setShared(std::shared_ptr<ReviewPromptService> service)
    {
        SharedPort<ReviewPromptService>::set(std::move(service));
    }

    const std::optional<Peak> &pendingPeak() const { return m_pendingPeak; }
    void setPendingPeak(std::optional<Peak> peak) { m_pendingPeak = peak; }
    virtual Platform::UserDefaults &defaults() { return Platform::UserDefaults::standard(); }

    // `todayCount` includes this session; `durationSec` is its planned length.
    virtual void recordFinishedSession(int todayCount, double durationSec)
    {
        Q_UNUSED(todayCount)
        Q_UNUSED(durationSec)
    }

    // The main view came on screen.
    virtual void recordLaunch() { }

    // Something went wrong for the user now (streamed music could not play):
    // its time is kept so no review is asked for soon after.
    void recordNegativeMoment()
    {
        defaults().setDate(QString::fromLatin1(lastNegativeAtKey), QDateTime::currentDateTime());
    }

private:
    std::optional<Peak> m_pendingPeak;
};

} // namespace Tavelune
