/*
 * Steps and sets the playback speed and works out where a rebuilt page resumes. A rate change goes
 * through the page: setRate() records a request and sends the command, and playbackRate changes
 * only when handleRateReport() gets the page's answer. That answer, not the wish, is what flashes.
 */
#include "LoFiPlayerKit/Player/YouTubePlayerController.h"

#include "LoFiPlayerKit/Player/PlaybackRate.h"
#include "LoFiPlayerKit/Player/PlayerPageCommands.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace LoFiPlayerKit {

bool YouTubePlayerController::canSeek() const
{
    return isReady() && m_webView && !isLive();
}

bool YouTubePlayerController::canJumpToLive() const
{
    return isReady() && m_webView && isLive();
}

std::optional<double> YouTubePlayerController::stepRate(bool faster)
{
    const double target = nextRate(playbackRate(), faster);
    if (!canSeek())
        return std::nullopt;
    // At the end of the range the target equals the current rate, no report would follow, and the
    // flash is raised here.
    if (std::abs(target - playbackRate()) >= rateTolerance)
        setRate(target);
    else
        flashRate(target, faster);
    return target;
}

bool YouTubePlayerController::setRate(double rate)
{
    if (!canSeek())
        return false;
    m_pendingRateRequest = RateRequest { rate, playbackRate() <= rate, m_clock->now() };
    send(PlayerPageCommands::setRate(rate));
    return true;
}

void YouTubePlayerController::handleRateReport(double rate)
{
    if (std::abs(rate - playbackRate()) > rateTolerance)
        playbackRate = rate;
    // A report nobody asked for still updates the rate but does not flash.
    if (!m_pendingRateRequest)
        return;
    const bool faster = m_pendingRateRequest->faster;
    m_pendingRateRequest.reset();
    flashRate(rate, faster);
}

void YouTubePlayerController::flashRate(double rate, bool faster)
{
    ++m_rateFlashCounter;
    rateFlash = RateFlash { rate, faster, m_rateFlashCounter };
}

int YouTubePlayerController::resumeSeconds(
    const std::optional<QString> &currentVideoId, const std::optional<PlaybackPosition> &position)
{
    if (!currentVideoId || !position || position->videoId != *currentVideoId || position->isLive)
        return 0;
    const double seconds = position->seconds;
    if (!std::isfinite(seconds) || seconds < 1.0)
        return 0;
    // The clamp comes before the cast because converting an out-of-range double to int is
    // undefined. 83.9 gives 83.
    return int(std::min(std::trunc(seconds), double(std::numeric_limits<int>::max())));
}

} // namespace LoFiPlayerKit
