/*
 * Turns one change of the default output device into an action for the tiles and the music, plus
 * the record to pass in at the next change.
 */
#include "Tavelune/Sound/AudioRouteRule.h"

namespace Tavelune {

AudioRouteRule::Outcome AudioRouteRule::decide(const QString &oldUID, const QString &newUID,
    const std::optional<AudioRoutePending> &pending, bool isMuted, bool murmelPlaying, bool lofiPlaying,
    const QDateTime &now)
{
    if (newUID == oldUID)
        return { Action::ignore(), pending };
    if (pending) {
        // A play 6000 ms ago makes the record stale, one exactly 5000 ms ago does not, and a
        // record without a play never expires. The second pass has no record, so it cannot recurse
        // again.
        const bool stale = pending->remotePlayAt && pending->remotePlayAt->msecsTo(now) > staleRemotePlayMs;
        if (stale)
            return decide(oldUID, newUID, std::nullopt, isMuted, murmelPlaying, lofiPlaying, now);
        if (newUID != pending->deviceUID)
            return { Action::ignore(), pending }; // still away
        // The device came back: what plays already is left alone.
        return { Action::resume(pending->murmel && !murmelPlaying, pending->lofi && !lofiPlaying),
            std::nullopt };
    }
    if (isMuted || (!murmelPlaying && !lofiPlaying))
        return { Action::ignore(), std::nullopt };
    return { Action::pause(murmelPlaying, lofiPlaying),
        AudioRoutePending { oldUID, murmelPlaying, lofiPlaying, std::nullopt } };
}

} // namespace Tavelune
