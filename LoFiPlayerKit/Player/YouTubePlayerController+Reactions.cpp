/*
 * Turns the page's messages into the observed fields and decides which reports count. A ready
 * event releases the queued volume, mute and start; state reports pass the stale checks before
 * handleState() derives playing, sound and picture from them.
 */
#include "LoFiPlayerKit/Player/YouTubePlayerController.h"

#include "LoFiPlayerKit/LoFiLog.h"
#include "LoFiPlayerKit/Player/PlayerPageCommands.h"

namespace LoFiPlayerKit {

void YouTubePlayerController::handleMessage(const PlayerPageMessage &message)
{
    using Type = PlayerPageMessage::Type;
    // A state or error report of a video the page has since been told to leave.
    const bool stale = message.currentVideo && currentVideoId() != *message.currentVideo;
    switch (message.type) {
    case Type::ready:
        handleReady();
        break;
    case Type::title:
        title = message.text;
        break;
    case Type::author:
        author = message.text;
        break;
    case Type::state:
        // A stale report is dropped before dropsStaleStop() runs, so it cannot close the window;
        // its position and live flag go with it.
        if (stale || (message.state && dropsStaleStop(*message.state)))
            return;
        if (message.position)
            m_lastReportedPosition = *message.position;
        if (message.live)
            isLive = *message.live;
        if (message.state && *message.state >= 0 && *message.state <= 5)
            handleState(*message.state);
        break;
    case Type::rate:
        handleRateReport(message.rate);
        break;
    case Type::color:
        ambient = message.color;
        break;
    case Type::error:
        if (stale)
            return;
        qCCritical(ioLog, "YouTube player error %d", message.errorCode);
        lastError = message.errorCode;
        break;
    case Type::mediakey:
        if (onMediaKey)
            onMediaKey(message.text);
        break;
    case Type::captions:
    case Type::visibility:
    case Type::surfaceEcho:
        break;
    }
}

void YouTubePlayerController::handleReady()
{
    m_canSwitchInPage = true;
    isReady = true;
    sendReadyVolumeAndMute();
    const bool started = queuedStartSent();
    m_awaitingFirstFrame = started;
    hasPicture = !started;
    send(PlayerPageCommands::setSurfaceVisible(desiredSurfaceVisible()));
}

bool YouTubePlayerController::queuedStartSent()
{
    if (!pendingPlayAfterReady())
        return false;
    // Cleared before the veto is asked: a vetoed start is forgotten, not retried.
    pendingPlayAfterReady = false;
    if (ownPlayVeto && ownPlayVeto())
        return false;
    playNow();
    return true;
}

// After an in-page switch with autoplay, pauses (2) are dropped until another state arrives. Of
// the reports 2, 3, 2 the first is dropped, 3 closes the window and the last 2 counts.
bool YouTubePlayerController::dropsStaleStop(int state)
{
    if (!m_staleStopWindowOpen)
        return false;
    if (state == 2)
        return true;
    m_staleStopWindowOpen = false;
    return false;
}

// The veto covers only starts inside the request windows; a later start plays on even if a reason
// exists.
bool YouTubePlayerController::pausesRequestedStart()
{
    if (!recentlyRequestedPlay(m_clock->now()) || !ownPlayVeto || !ownPlayVeto())
        return false;
    send(PlayerPageCommands::pause());
    return true;
}

void YouTubePlayerController::handleState(int state)
{
    const bool starting = state == 1 || state == 3;
    const bool paused = starting && pausesRequestedStart();
    if (!paused)
        isPlaying = starting;
    updateWebViewHidden();

    // Buffering (3) leaves hasSound alone, so a stall during playback does not count as silence.
    if ((state == 1 && !paused) || state == 0 || state == 2 || state == 5)
        hasSound = state == 1;

    bool picture = hasPicture();
    if (state == 0 || state == 1 || state == 2) {
        m_awaitingFirstFrame = false;
        picture = true;
    } else if (state == 5) {
        // A cued video (5) shows its poster, unless a start is under way and the first frame is
        // still awaited.
        picture = picture || !m_awaitingFirstFrame;
    }
    m_lastYTState = state;
    hasPicture = picture;

    // Last, because the handler may load the next video, which resets the fields written above.
    if (state == 0 && onEnded)
        onEnded();
}

} // namespace LoFiPlayerKit
