#pragma once

#include <functional>

namespace Vodoziriru {

// The haptic patterns a trackpad can play.
enum class FeedbackPattern { generic, alignment, levelChange };

// Haptic feedback. Linux desktops have no haptic feedback device, so a pattern
// asked for is not played and the call returns at once.
struct KavHaptic
{
    static void vibrate(FeedbackPattern style);

    // Tests watch the calls here: the observer, when set, is called with each
    // pattern, on the calling thread. An empty function removes it.
    static void setObserver(std::function<void(FeedbackPattern)> observer);
};

} // namespace Vodoziriru
