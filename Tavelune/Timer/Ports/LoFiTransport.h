#pragma once

#include "Vodoziriru/Flow/ObservableObject.h"
#include "Vodoziriru/Flow/Published.h"

#include <QString>

#include <functional>

namespace Tavelune {

// Where the application and the streaming-music player meet. The player controller
// installs the on... callbacks and reports its state in isActivated and isPlaying;
// the application commands it with play(), pause() and setMuted(), and installs
// onUserPlayPause and remotePlayGate. Main thread.
class LoFiTransport final : public Vodoziriru::ObservableObject
{
public:
    LoFiTransport() = default;

    // The player page has been activated at least once.
    Vodoziriru::Published<bool> isActivated { this, false };
    // The player reports playback.
    Vodoziriru::Published<bool> isPlaying { this, false };
    bool isMuted() const { return m_muted; }

    void play();
    void pause();
    // Stores the flag (notifying only on a change) and passes it to the player.
    void setMuted(bool muted);
    // Whether the player page is on screen; on becoming visible the player's
    // page handling runs.
    void setPageVisible(bool visible);
    bool isPageVisible() const { return m_pageVisible; }

    // Set by the player controller.
    std::function<void()> onPlay;
    std::function<void()> onPause;
    std::function<void(bool muted)> onSetMuted;
    std::function<void()> onPageVisible;

    // Set by the application: a user play or pause in the player.
    std::function<void(bool play, const QString &source)> onUserPlayPause;
    // Set by the application: asked before a play the application did not ask for
    // (page not visible, player not meant to be playing); false stops it, and no
    // gate means allowed.
    std::function<bool(const QString &source)> remotePlayGate;

private:
    bool m_muted = false;
    bool m_pageVisible = false;
};

} // namespace Tavelune
