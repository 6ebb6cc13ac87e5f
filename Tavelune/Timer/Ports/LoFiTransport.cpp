/*
 * Passes the application's commands on to the callbacks the player installed, keeping only the
 * mute and page-visible flags here.
 */
#include "Tavelune/Timer/Ports/LoFiTransport.h"

#include <utility>

namespace Tavelune {

void LoFiTransport::play()
{
    if (onPlay)
        onPlay();
}

void LoFiTransport::pause()
{
    if (onPause)
        onPause();
}

void LoFiTransport::setMuted(bool muted)
{
    if (m_muted != muted) {
        m_muted = muted;
        sendObjectWillChange();
    }
    // Runs even when the flag is unchanged, so repeating a call reaches a callback installed after
    // the first one.
    if (onSetMuted)
        onSetMuted(muted);
}

void LoFiTransport::setPageVisible(bool visible)
{
    // exchange() stores the new value and returns the old one: calls with true, true, false, true
    // run onPageVisible twice.
    if (std::exchange(m_pageVisible, visible) == visible)
        return;
    if (visible && onPageVisible)
        onPageVisible();
}

std::optional<LoFiTransport::FavoriteToggle> LoFiTransport::toggleCurrentFavorite(const QString &source)
{
    if (!onToggleFavorite)
        return std::nullopt;
    return onToggleFavorite(source);
}

bool LoFiTransport::seek(double by)
{
    return onSeek && onSeek(by);
}

bool LoFiTransport::seekToStart()
{
    return onSeekToStart && onSeekToStart();
}

std::optional<double> LoFiTransport::stepPlaybackRate(bool faster)
{
    if (!onStepPlaybackRate)
        return std::nullopt;
    return onStepPlaybackRate(faster);
}

} // namespace Tavelune
