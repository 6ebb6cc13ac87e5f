#pragma once

namespace Vodoziriru {

// The haptic patterns a trackpad can play.
enum class FeedbackPattern { generic, alignment, levelChange };

// Haptic feedback. Linux desktops have no haptic feedback device, so a pattern
// asked for is not played and the call returns at once.
struct KavHaptic
{
    static void vibrate(FeedbackPattern style);
};

} // namespace Vodoziriru
