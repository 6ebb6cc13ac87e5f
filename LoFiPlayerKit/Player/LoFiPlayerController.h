#pragma once

#include "LoFiPlayerKit/LoFiTransport.h"
#include "LoFiPlayerKit/NavigationEngine.h"
#include "LoFiPlayerKit/Observed.h"
#include "LoFiPlayerKit/Player/PlayerControllerEnvironment.h"
#include "LoFiPlayerKit/Stream.h"
#include "LoFiPlayerKit/StreamsStore.h"
#include "Vodoziriru/Flow/ObservableObject.h"

#include <QPointer>
#include <QString>
#include <QUuid>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;

namespace LoFiPlayerKit {

class MediaKeyService;
class NetworkMonitor;
class OverlayState;
class YouTubePlayerController;

// Decides which stream is selected and whether it should play. It keeps the
// stream list, the selection (saved between runs), the user's play intent and
// a mirror of what the player page really does; it drives the YouTube player
// controller and owns the services around it. The application reaches it only
// through the transport, whose command callbacks it installs and whose state
// it writes; the streaming-music page hands it its providers and calls its
// operations.
//
// Failed videos are skipped by themselves within limits, the intent comes
// back when the network does, and a web view idle for ten minutes is released
// and built again on the next play. A start asked for while the player cannot
// play (offline, or a web engine that does not run for this user) shows as
// paused and is held until the network comes back.
//
// The value fields notify only on a change. Writing currentIndex, streams,
// currentStreamId or intendedPlaying runs its reaction on every write, also of
// an equal value. Main thread.
class LoFiPlayerController final : public Vodoziriru::ObservableObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds mirrorSettleDelay { 300 };
    static constexpr std::chrono::milliseconds nowPlayingDelay { 1000 };
    static constexpr std::chrono::milliseconds autoSkipDelay { 2000 };
    static constexpr double defaultIdleReleaseDelay = 600.0;
    static constexpr int minimumAutoSkipPool = 2;
    static const QString primaryDefaultVideoId;
    static const QString fallbackDefaultVideoId;
    static const QString lastSelectedIDKey;
    static const QString lastSelectedVideoIDKey;
    static const QString userPickedTrackKey;

    // The controller cached on the transport, made on the first call; without
    // a transport a new one the caller owns.
    static std::shared_ptr<LoFiPlayerController> make(LoFiTransport *transport);

    // A missing player, network monitor or media-key service is made here.
    // The callbacks it installs on the transport reach the controller
    // directly: a controller given a transport must live as long as the
    // transport's callbacks, as the one make() caches there does.
    LoFiPlayerController(LoFiTransport *transport, std::unique_ptr<YouTubePlayerController> player,
        std::unique_ptr<NetworkMonitor> network, std::unique_ptr<MediaKeyService> mediaKeys,
        NavigationEngine navigation,
        PlayerControllerEnvironment environment = PlayerControllerEnvironment::standard());
    ~LoFiPlayerController() override;

    YouTubePlayerController &player() const { return *m_player; }
    OverlayState &overlayState() const { return *m_overlayState; }
    NetworkMonitor &network() const { return *m_network; }
    MediaKeyService &mediaKeys() const { return *m_mediaKeys; }
    NavigationEngine &nav() { return m_nav; }
    LoFiTransport *transport() const { return m_transport; }
    // The clock, library and link opener it was made with.
    const PlayerControllerEnvironment &environment() const { return m_environment; }

    // Set by the page: its stored volume (0...100), a way to store a new one,
    // its playlist filter ("all" or "favorites") and opening its playlist.
    std::function<double()> volumeProvider = [] { return 50.0; };
    std::function<void(double)> volumeSetter = [](double) { };
    std::function<QString()> filterProvider = [] { return QStringLiteral("all"); };
    std::function<void()> onTogglePlaylistFromHeader;

    // Index of the selected stream in streams().
    int currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(int index);
    const std::vector<Stream> &streams() const { return m_streams; }
    // The list edited by the playlist; the selection is re-found by the observers.
    void storeStreams(std::vector<Stream> streams);
    const std::optional<QUuid> &currentStreamId() const { return m_currentStreamId; }
    void setCurrentStreamId(std::optional<QUuid> id);
    // The play intent: whether the user wants sound.
    bool intendedPlaying() const { return m_intendedPlaying; }
    void setIntendedPlaying(bool playing);

    Observed<ChannelNames> channelNames { this };
    // The video last handed to the player.
    Observed<std::optional<QString>> currentVideoId { this, std::nullopt };
    // For a short while after each load the page's reports are not mirrored.
    Observed<bool> suppressIsPlayingMirror { this, false };
    Observed<bool> wasPlayingBeforeError { this, false };
    // Automatic skips since the page last saw playback start.
    Observed<int> autoSkipStreak { this, 0 };
    // The first use has started the network checks and the name lookup.
    Observed<bool> didActivate { this, false };

    // Whether the last clearing of the intent came from the page's own report.
    bool intentClearedByMirror() const { return m_intentClearedByMirror; }
    bool hasPlayedThisSession() const { return m_hasPlayedThisSession; }
    double idleReleaseDelay = defaultIdleReleaseDelay;
    bool autoSkipPending() const { return bool(m_autoSkipWork); }
    bool idleReleasePending() const { return bool(m_idleReleaseWork); }
    void cancelAutoSkip() { m_autoSkipWork.reset(); }

    // Each time the page comes on screen: loads the list and the names,
    // restores the selection, clears the intent and installs the callbacks.
    void activate();
    // The first use, once per controller.
    void activatePageIfNeeded();
    void selectTrack(int index, bool autoplay);
    void loadVideo(const QString &videoId, bool autoplay);
    void reconcileSelection();
    void handleCurrentIndexChange(int index);
    // A user play or pause, reported to the transport with its source.
    void setPlaying(bool playing, const QString &source);
    // Plays, or holds the start while the player cannot play.
    void startPlayback();
    void pausePlayback();
    // Online, and with a web engine that runs for this user.
    bool canStartPlayback() const;
    // A start the player cannot make now: shown as paused, with nothing
    // loading, until applyIntent() finds the player able to play; a pause
    // drops it.
    void holdPlayback();
    bool playbackHeld() const { return m_playbackHeld; }
    // The network went away: a start that has not sounded yet is held, and
    // a page that never got ready is released.
    void connectionLost();
    // Brings the page in line with the intent, reloading a page that is not
    // ready; a held start goes ahead first, as a press of play.
    void applyIntent();
    void mirrorPageIsPlaying(bool playing);
    bool next(bool userInitiated);
    bool prev(bool userInitiated);
    bool dice(bool userInitiated);
    // The indices navigation may choose from, in list order.
    std::vector<int> playablePool() const;
    void noteUserTransport(const QString &action);
    void updateFavoriteFlag();
    void prefetchNeighbourThumbnails();

    // Playlist operations.
    void selectStream(const Stream &stream);
    void playStream(const Stream &stream);
    void togglePlayPauseFromPlaylist();
    void persistStreams();
    // Selects the stream with the id; none or an unknown id pauses and clears the selection.
    void select(const std::optional<QUuid> &streamId);
    std::optional<LoFiTransport::FavoriteToggle> toggleCurrentFavorite();
    // The playlist's names for its picks and edits.
    void playFromPlaylist(const Stream &stream) { playStream(stream); }
    void togglePlayFromPlaylist() { togglePlayPauseFromPlaylist(); }
    void playlistDidChange();
    void currentStreamDeleted(const std::optional<Stream> &goOnWith);

    // Commands from the media keys, the page's media session and the player.
    void handleNativeCommand(const QString &action);
    void handleMediaKey(const QString &action);
    void handleWebViewCreated();
    void refreshChannelNames(const std::vector<Stream> &streams);
    void setChannelNames(const ChannelNames &names);
    void announceNowPlaying(const Stream &stream, const QString &artist);
    // The video menu of the lock shield; kept until the next one is made.
    QMenu *makeVideoMenu();

    // Errors, automatic skips and the idle release of the web view.
    void handlePlayerError(std::optional<int> code);
    void skipFailedTrack(bool userInitiated);
    void skipToFallback(int index);
    // The video's watch page in the browser; nothing without a valid id.
    void openCurrentVideoInBrowser();
    void openCurrentInBrowser() { openCurrentVideoInBrowser(); }
    void scheduleIdleRelease();
    bool isBusy() const;
    void idleReleaseFired();
    void releaseIdleWebView();

    // The channel-name cache as stored: one compact JSON object.
    static QByteArray encodeChannelNames(const ChannelNames &names);
    // The page's volume setting as the player takes it: a number that is not
    // finite counts as 50, then it is held to 0...100 and truncated.
    static int playerVolume(double setting);

private:
    bool navigate(NavigationEngine::UserAction action, bool userInitiated);
    void installTransportCallbacks();
    void installPlayerCallbacks();
    void setTransportPlaying(bool playing);
    bool validIndex(int index) const { return index >= 0 && index < int(m_streams().size()); }

    PlayerControllerEnvironment m_environment;
    QPointer<LoFiTransport> m_transport;
    std::unique_ptr<OverlayState> m_overlayState;
    std::unique_ptr<YouTubePlayerController> m_player;
    std::unique_ptr<NetworkMonitor> m_network;
    std::unique_ptr<MediaKeyService> m_mediaKeys;
    NavigationEngine m_nav;

    Observed<int> m_currentIndex { this, 3 };
    Observed<std::vector<Stream>> m_streams { this };
    Observed<std::optional<QUuid>> m_currentStreamId { this, std::nullopt };
    Observed<bool> m_intendedPlaying { this, false };
    bool m_intentClearedByMirror = false;
    bool m_isMirrorWriting = false;
    bool m_hasPlayedThisSession = false;
    bool m_playbackHeld = false;

    LoFiClock::Ticket m_mirrorSettleWork;
    LoFiClock::Ticket m_autoSkipWork;
    LoFiClock::Ticket m_idleReleaseWork;
    LoFiClock::Ticket m_nowPlayingWork;
    LoFiClock::Ticket m_webViewCreatedWork;
    std::unique_ptr<QMenu> m_videoMenu;
};

} // namespace LoFiPlayerKit
