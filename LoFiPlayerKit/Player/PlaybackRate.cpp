/*
 * Steps along the ladder of offered rates and formats a rate for display.
 */
#include "LoFiPlayerKit/Player/PlaybackRate.h"

#include <algorithm>

namespace LoFiPlayerKit {

double nextRate(double after, bool faster)
{
    if (faster) {
        const auto it = std::find_if(playbackRateLadder.begin(), playbackRateLadder.end(),
            [after](double rate) { return rate > after + rateTolerance; });
        // From 1.25 the first rate above 1.251 is 1.5; from 2.0 there is none, so it stays 2.0.
        return it != playbackRateLadder.end() ? *it : playbackRateLadder.back();
    }
    // Searching from the top finds the nearest lower step: 1.6 gives 1.5, not 1.0.
    const auto it = std::find_if(playbackRateLadder.rbegin(), playbackRateLadder.rend(),
        [after](double rate) { return rate < after - rateTolerance; });
    return it != playbackRateLadder.rend() ? *it : playbackRateLadder.front();
}

QString rateText(double rate)
{
    QString text = QString::asprintf("%.2f", rate);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text + QChar(0x00D7);
}

} // namespace LoFiPlayerKit
