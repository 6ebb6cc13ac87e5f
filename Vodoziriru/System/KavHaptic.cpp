#include "Vodoziriru/System/KavHaptic.h"

namespace Vodoziriru {

void KavHaptic::vibrate(FeedbackPattern style)
{
    static_cast<void>(style);
}

} // namespace Vodoziriru
