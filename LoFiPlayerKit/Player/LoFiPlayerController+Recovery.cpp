#include "LoFiPlayerKit/Player/LoFiPlayerController.h"

#include "LoFiPlayerKit/LoFiDefaults.h"
#include "LoFiPlayerKit/Player/MediaKeyService.h"
#include "LoFiPlayerKit/Player/PlayerPageCommands.h"
#include "LoFiPlayerKit/Player/YouTubePlayerController.h"

#include <algorithm>

namespace LoFiPlayerKit {

namespace {

// The video service's codes for a video that is gone or may not be embedded.
bool skipsTrack(int code)
{
    return code == 100 || code == 101 || code == 150;
}

} // namespace

void LoFiPlayerController::handlePlayerError(std::optional<int> code)
{
    m_autoSkipWork.reset();
    if (!code)
        return;
    if (m_transport) {
        m_transport->lastPlaybackErrorCode = code;
        if (m_transport->onPlaybackTrouble)
            m_transport->onPlaybackTrouble(PlaybackTrouble::playerError(code));
    }
    wasPlayingBeforeError = wasPlayingBeforeError() || intendedPlaying();
    setIntendedPlaying(false);
    setTransportPlaying(false);
    m_player->closeStaleStopWindow();
    if (m_player->webView())
        m_player->evaluate(PlayerPageCommands::pause());

    if (!skipsTrack(*code))
        return;
    const std::vector<int> pool = playablePool();
    if (int(pool.size()) < minimumAutoSkipPool || autoSkipStreak() >= int(pool.size()))
        return;
    autoSkipStreak = autoSkipStreak() + 1;

    const auto &list = m_streams();
    const auto fallback = std::ranges::find(list, fallbackDefaultVideoId, &Stream::videoId);
    const int fallbackIndex = int(fallback - list.begin());
    if (currentVideoId() == primaryDefaultVideoId && !lofiDefaults().boolValue(userPickedTrackKey)
        && fallback != list.end() && fallbackIndex != currentIndex()) {
        m_autoSkipWork
            = m_environment.clock->after(autoSkipDelay, [this, fallbackIndex] { skipToFallback(fallbackIndex); });
    } else {
        m_autoSkipWork = m_environment.clock->after(autoSkipDelay, [this] { skipFailedTrack(false); });
    }
}

void LoFiPlayerController::skipFailedTrack(bool userInitiated)
{
    m_autoSkipWork.reset();
    if (wasPlayingBeforeError())
        setIntendedPlaying(true);
    next(userInitiated);
}

void LoFiPlayerController::skipToFallback(int index)
{
    if (wasPlayingBeforeError())
        setIntendedPlaying(true);
    selectTrack(index, intendedPlaying());
    activatePageIfNeeded();
}

void LoFiPlayerController::openCurrentVideoInBrowser()
{
    if (const auto &videoId = currentVideoId()) {
        if (const auto url = watchURL(*videoId))
            m_environment.openURL(*url);
    }
}

void LoFiPlayerController::scheduleIdleRelease()
{
    if (!didActivate())
        return;
    if (isBusy()) {
        m_idleReleaseWork.reset();
        return;
    }
    if (m_idleReleaseWork || !m_player->webView())
        return;
    QPointer<LoFiPlayerController> self(this);
    const auto delay = std::chrono::milliseconds(qint64(idleReleaseDelay * 1000.0));
    m_idleReleaseWork = m_environment.clock->after(delay, [self] {
        if (self)
            self->idleReleaseFired();
    });
}

bool LoFiPlayerController::isBusy() const
{
    return m_player->isPlaying() || m_player->pendingPlayAfterReady()
        || (intendedPlaying() && m_player->currentVideoId());
}

void LoFiPlayerController::idleReleaseFired()
{
    m_idleReleaseWork.reset();
    if (!isBusy())
        releaseIdleWebView();
}

void LoFiPlayerController::releaseIdleWebView()
{
    if (!m_player->webView())
        return;
    m_player->tearDownWebView();
    if (m_hasPlayedThisSession)
        m_mediaKeys->beginNativeSession();
}

} // namespace LoFiPlayerKit
