#pragma once

#include "LoFiPlayerKit/LoFiClock.h"
#include "LoFiPlayerKit/Observed.h"
#include "LoFiPlayerKit/ObservedCallback.h"
#include "LoFiPlayerKit/PlaybackTrouble.h"
#include "Vodoziriru/Flow/ObservableObject.h"

#include <QString>
#include <QUuid>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace LoFiPlayerKit {

class LoFiPlayerController;

// Where the application and the streaming-music player meet, without the
// application knowing the player's types. The player side mirrors its state
// into the fields and installs the on... command callbacks; the application
// reads the state and calls the operations, each of which does nothing (and
// answers none or false) while its callback is not installed. Value fields
// notify only on a change, callback fields on every assignment.
//
// The one behaviour of its own is the loading spinner: it shows once playback
// has been asked for and no sound has come for 0.4 s, and once shown stays at
// least 0.5 s unless playback stops. Main thread.
class LoFiTransport final : public Vodoziriru::ObservableObject
{
public:
    // The video whose favourite flag was toggled, and the flag's new value.
    struct FavoriteToggle
    {
        QString videoId;
        bool isFavorite = false;

        bool operator==(const FavoriteToggle &) const = default;
    };

    static constexpr std::chrono::milliseconds spinnerShowDelay { 400 };
    static constexpr std::chrono::milliseconds spinnerMinimumShown { 500 };

    explicit LoFiTransport(std::shared_ptr<LoFiClock> clock = LoFiClock::system());

    // The play intent: the user or the application wants music to play.
    Observed<bool> isPlaying { this, false, [this] { playingChanged(); } };
    // The web player reports audible playback.
    Observed<bool> isSounding { this, false, [this] { soundingChanged(); } };
    bool isSpinnerShown() const { return m_isSpinnerShown; }
    // Clock time, in seconds, at which the spinner was last shown.
    double spinnerShownAt() const { return std::chrono::duration<double>(m_spinnerShownAt).count(); }
    // Moves on at every spinner decision; a delayed step acts only while it stands.
    qint64 spinnerGeneration() const { return m_spinnerGeneration; }
    // The streaming-music page is the page shown under the timer.
    bool pageIsVisible() const { return m_pageIsVisible; }
    // The window hosting the page is visible.
    bool hostIsVisible() const { return m_hostIsVisible; }
    // Installed by the application's streaming-music panel.
    ObservedCallback<void(const PlaybackTrouble &trouble)> onPlaybackTrouble { this };
    // The player has made its web view at least once in this process.
    Observed<bool> isActivated { this, false };
    Observed<int> currentTrackIndex { this, 0 };
    Observed<int> trackCount { this, 0 };
    Observed<std::optional<QUuid>> currentTrackID { this, std::nullopt };
    Observed<std::optional<int>> lastPlaybackErrorCode { this, std::nullopt };
    Observed<bool> isPlaylistPresented { this, false };
    // The selected stream is one of the favourites.
    Observed<bool> isCurrentFavorite { this, false };
    // The view the playlist popover is anchored to; installed by the header controls.
    std::function<QWidget *()> playlistAnchorProvider;
    bool isMuted() const { return m_isMuted; }
    // Installed by the application: a user play (true) or pause in the player,
    // with a short label of where it came from.
    ObservedCallback<void(bool play, const QString &source)> onUserPlayPause { this };
    // Installed by the application: asked before a play the application did not
    // ask for (page not visible, player not meant to be playing); false stops
    // it, and no gate means allowed.
    ObservedCallback<bool(const QString &source)> remotePlayGate { this };
    // While true, previous and next do nothing.
    bool isTrackNavigationLocked = false;
    // The player controller made for this transport; it lives as long as the transport.
    std::shared_ptr<LoFiPlayerController> cachedController;

    // Command callbacks, installed by the player controller.
    ObservedCallback<void()> onPageVisible { this };
    ObservedCallback<void()> onTogglePlayPause { this };
    ObservedCallback<void()> onPlay { this };
    ObservedCallback<void()> onPause { this };
    ObservedCallback<void()> onNext { this };
    ObservedCallback<void()> onPrev { this };
    ObservedCallback<void()> onDice { this };
    ObservedCallback<void()> onTogglePlaylist { this };
    ObservedCallback<std::optional<FavoriteToggle>(const QString &source)> onToggleFavorite { this };
    ObservedCallback<void(bool muted)> onSetMuted { this };
    ObservedCallback<std::optional<double>(bool faster)> onStepRate { this };
    ObservedCallback<bool(double seconds)> onSeekBy { this };
    ObservedCallback<bool()> onSeekToStart { this };

    void togglePlayPause() { call(onTogglePlayPause); }
    void play() { call(onPlay); }
    void pause() { call(onPause); }
    void next() { call(onNext); }
    void prev() { call(onPrev); }
    void dice() { call(onDice); }
    void togglePlaylist() { call(onTogglePlaylist); }
    std::optional<FavoriteToggle> toggleCurrentFavorite(const QString &source);
    // Stores the flag (notifying only on a change), then passes it on every call.
    void setMuted(bool muted);
    // The new playback rate.
    std::optional<double> stepPlaybackRate(bool faster);
    // Whether a seek was made.
    bool seek(double by);
    bool seekToStart();
    // On becoming visible the player's page handling runs; an unchanged value does nothing.
    void setPageVisible(bool visible);
    void setHostVisible(bool visible);

    // Playback asked for and no sound yet, whether or not the spinner shows already.
    bool isLoading() const { return isPlaying() && !isSounding(); }

private:
    static void call(const ObservedCallback<void()> &callback)
    {
        if (callback)
            callback();
    }

    void playingChanged();
    void soundingChanged();
    void requestSpinner(bool show);

    std::shared_ptr<LoFiClock> m_clock;
    Observed<bool> m_isSpinnerShown { this, false };
    std::chrono::milliseconds m_spinnerShownAt { 0 };
    qint64 m_spinnerGeneration = 0;
    LoFiClock::Ticket m_spinnerStep;
    Observed<bool> m_pageIsVisible { this, false };
    Observed<bool> m_hostIsVisible { this, true };
    Observed<bool> m_isMuted { this, false };
};

} // namespace LoFiPlayerKit
