/*
 * Keeps the wanted volume, mute and hover setting, passes them to the page and runs the shield
 * that covers the video while hover is off. Wanted values outlive the page: what a page could not
 * take yet is sent by sendReadyVolumeAndMute() at its ready event.
 */
#include "LoFiPlayerKit/Player/YouTubePlayerController.h"

#include "LoFiPlayerKit/LoFiDefaults.h"
#include "LoFiPlayerKit/Player/PlayerPageCommands.h"
#include "LoFiPlayerKit/Player/PlayerVolume.h"

namespace LoFiPlayerKit {

void YouTubePlayerController::setVolume(int volume)
{
    desiredVolume = volume;
    // Stays pending until a ready page takes it; without one, the next ready event sends it.
    pendingVolume = volume;
    if (isReady()) {
        send(PlayerPageCommands::setVolume(volume));
        pendingVolume = std::nullopt;
    }
    lofiDefaults().setDouble(PlayerVolume::storageKey(), volume);
}

void YouTubePlayerController::setMuted(bool muted)
{
    desiredMuted = muted;
    send(PlayerPageCommands::setMuted(muted));
}

void YouTubePlayerController::sendReadyVolumeAndMute()
{
    if (const auto volume = pendingVolume()) {
        send(PlayerPageCommands::setVolume(*volume));
        pendingVolume = std::nullopt;
    }
    send(PlayerPageCommands::setMuted(desiredMuted()));

    // The re-sends take the volume wanted when they run, so a change made in
    // between is not overwritten by the older value.
    std::erase_if(m_volumeResends, [](const Resend &resend) { return *resend.done; });
    QPointer<YouTubePlayerController> self(this);
    // With 40 at the ready event and a change to 70 after 100 ms, both re-sends, at 300 and 600
    // ms, carry 70. Each checks the controller and the host again, as either may be gone by then.
    for (const auto delay : volumeResendDelays) {
        auto done = std::make_shared<bool>(false);
        auto ticket = m_clock->after(delay, [self, done] {
            *done = true;
            if (self && self->isReady() && self->m_webView)
                self->send(PlayerPageCommands::setVolume(self->desiredVolume()));
        });
        m_volumeResends.push_back({ std::move(done), std::move(ticket) });
    }
}

void YouTubePlayerController::setHoverOverlayEnabled(bool enabled)
{
    hoverOverlayEnabled = enabled;
    updateLockHintShield();
    send(PlayerPageCommands::setHoverOverlayEnabled(enabled));
    lofiDefaults().setBool(OverlayState::enabledKey, enabled);
    if (m_overlayState)
        m_overlayState->setEnabled(enabled);
}

void YouTubePlayerController::setOverlayState(OverlayState *state)
{
    m_overlayState = state;
    // The pointer is not an Observed field, so observers are told by hand.
    sendObjectWillChange();
}

void YouTubePlayerController::updateLockHintShield()
{
    if (!m_lockHintShield)
        return;
    const bool hidden = hoverOverlayEnabled() && m_webView;
    m_lockHintShield->setHidden(hidden);
    // A web view added later would stack above the shield, so it is raised each time it is shown.
    if (!hidden)
        m_lockHintShield->raise();
}

void YouTubePlayerController::handleLockHintTap()
{
    if (hoverOverlayEnabled() && m_webView)
        return;
    // Only taps on a video locked by the setting count towards the hint; with hover on but no web
    // host the tap is just passed on.
    if (!hoverOverlayEnabled() && m_overlayState)
        m_overlayState->setHintUnlockCount(m_overlayState->hintUnlockCount() + 1);
    if (onSurfaceTap)
        onSurfaceTap();
}

QMenu *YouTubePlayerController::lockShieldMenu() const
{
    if (hoverOverlayEnabled() || !videoMenuProvider)
        return nullptr;
    return videoMenuProvider();
}

} // namespace LoFiPlayerKit
