#pragma once

#include "Vodoziriru/Flow/ObservableObject.h"
#include "Vodoziriru/Flow/Published.h"

#include <QString>

#include <functional>
#include <optional>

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

    // The stream playing is one of the favourites.
    Vodoziriru::Published<bool> isCurrentFavorite { this, false };
    // While true, previous and next do nothing.
    bool isTrackNavigationLocked = false;

    // The menu commands: each asks the player's callback, and does nothing
    // (answers none or false) while the player has installed none.
    struct FavoriteToggle
    {
        QString videoId;
        bool isFavorite = false;
    };
    void togglePlayPause() { call(onTogglePlayPause); }
    void prev() { call(onPrev); }
    void next() { call(onNext); }
    void togglePlaylist() { call(onTogglePlaylist); }
    std::optional<FavoriteToggle> toggleCurrentFavorite(const QString &source);
    bool seek(double by);
    bool seekToStart();
    // The new playback rate.
    std::optional<double> stepPlaybackRate(bool faster);

    // Set by the player controller.
    std::function<void()> onTogglePlayPause;
    std::function<void()> onPrev;
    std::function<void()> onNext;
    std::function<void()> onTogglePlaylist;
    std::function<FavoriteToggle(const QString &source)> onToggleFavorite;
    std::function<bool(double seconds)> onSeek;
    std::function<bool()> onSeekToStart;
    std::function<double(bool faster)> onStepPlaybackRate;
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
    static void call(const std::function<void()> &callback)
    {
        if (callback)
            callback();
    }

    bool m_muted = false;
    bool m_pageVisible = false;
};

} // namespace Tavelune
