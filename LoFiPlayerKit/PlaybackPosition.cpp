/*
 * Works out where a rebuilt page resumes, giving 0 whenever the position cannot be used.
 */
#include "LoFiPlayerKit/PlaybackPosition.h"

#include <cmath>
#include <limits>

namespace LoFiPlayerKit {

int resumeSeconds(const std::optional<QString> &currentVideoId, const std::optional<PlaybackPosition> &position)
{
    if (!currentVideoId || !position || position->videoId != *currentVideoId || position->isLive)
        return 0;
    const double seconds = position->seconds;
    if (!std::isfinite(seconds) || seconds < 1.0)
        return 0;
    // Capped before the cast, because converting a double beyond int's range is undefined.
    return int(std::min(std::trunc(seconds), double(std::numeric_limits<int>::max())));
}

} // namespace LoFiPlayerKit
