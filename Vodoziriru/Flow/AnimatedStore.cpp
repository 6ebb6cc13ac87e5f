/*
 * Keeps one process-wide hook in an atomic pointer, so one thread may set it while another calls
 * it.
 */
#include "Vodoziriru/Flow/AnimatedStore.h"

#include <atomic>

namespace Vodoziriru::Flow {

static std::atomic<AnimateHook> s_animateHook { nullptr };

void setAnimateHook(AnimateHook hook)
{
    s_animateHook.store(hook, std::memory_order_release);
}

void animateStore(QObject *target)
{
    if (const auto hook = s_animateHook.load(std::memory_order_acquire))
        hook(target);
}

} // namespace Vodoziriru::Flow
