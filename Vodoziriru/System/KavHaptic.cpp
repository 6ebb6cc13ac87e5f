/*
 * Passes each requested pattern to one process-wide observer, when one is set.
 */
#include "Vodoziriru/System/KavHaptic.h"

#include <mutex>

namespace Vodoziriru {

namespace {

std::mutex hapticObserverLock;

std::function<void(FeedbackPattern)> &hapticObserver()
{
    static std::function<void(FeedbackPattern)> observer;
    return observer;
}

} // namespace

void KavHaptic::vibrate(FeedbackPattern style)
{
    std::function<void(FeedbackPattern)> observer;
    {
        std::lock_guard guard(hapticObserverLock);
        // The copy is called after the lock is released, so an observer may call setObserver()
        // itself without deadlock. A call already under way can still reach an observer that was
        // just removed.
        observer = hapticObserver();
    }
    if (observer)
        observer(style);
}

void KavHaptic::setObserver(std::function<void(FeedbackPattern)> observer)
{
    std::lock_guard guard(hapticObserverLock);
    hapticObserver() = std::move(observer);
}

} // namespace Vodoziriru
