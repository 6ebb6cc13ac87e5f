#pragma once

#include "LoFiPlayerKit/Page/PlayerControlsView.h"
#include "LoFiPlayerKit/Stream.h"
#include "LoFiPlayerKit/StreamsStore.h"
#include "MoreUI/Helpers/KeyboardEvent.h"
#include "Vodoziriru/Flow/Binding.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace LoFiPlayerKit {

class ChromeBackground;
class KeyEventMonitor;
class LoFiPlayerController;
class LoFiTransport;
class PlayerStateObservers;
class PlaylistPopoverAnchor;
class TroublePlaque;
class VideoSurfaceView;

// The streaming-music page: the video with its trouble plaques, the control
// row and the playlist, shown in a popover at the controls or at the
// header's anchor, never both. It keeps no playback logic: it shows the
// player controller's state, hands the user's actions to it, mirrors a few
// player facts into the transport and lends the controller the stored
// volume and playlist filter. Made, it appears (providers set, controller
// activated, transport callbacks installed, keys watched); destroyed, it
// disappears and clears all of that. Space toggles play while the page
// shows and no text field has the focus; Escape closes an open playlist.
// It works without a transport, with no Space, mirroring or trouble reports
// then. Main thread.
class LoFiPlayerView final : public QWidget
{
    Q_OBJECT
public:
    using ControlsPosition = PlayerView::ControlsPosition;

    static const QString volumeKey;
    static const QString filterKey;

    // With the controller cached on the transport (a new one without).
    LoFiPlayerView(ControlsPosition controlsPosition, LoFiTransport *transport, bool showsChrome,
        QWidget *parent = nullptr);
    // With the given controller, made for `transport`.
    LoFiPlayerView(std::shared_ptr<LoFiPlayerController> controller, ControlsPosition controlsPosition,
        LoFiTransport *transport, bool showsChrome, QWidget *parent = nullptr);
    ~LoFiPlayerView() override;

    // A volume as stored and sent: a number that is not finite counts as 50,
    // then it is held to 0...100.
    static double sanitizedVolume(double volume);

    LoFiPlayerController &controller() const { return *m_controller; }
    bool showPlaylist() const { return m_showPlaylist; }
    bool playlistAtHeader() const { return m_playlistAtHeader; }
    // The two ways to the one playlist state: the control row's and the header's.
    Vodoziriru::Flow::Binding<bool> controlsBinding();
    Vodoziriru::Flow::Binding<bool> headerBinding();
    // The header's playlist command.
    void toggleFromHeader();
    // The page's key handling; true when it took the press.
    bool handleKey(const MoreUI::KeyboardEvent &event);

    double storedVolume() const;
    QString storedFilter() const;

    PlayerControlsView &controls() const { return *m_controls; }
    VideoSurfaceView &surface() const { return *m_surface; }
    TroublePlaque &plaque() const { return *m_plaque; }
    PlaylistPopoverAnchor &controlsPopover() const { return *m_controlsPopover; }
    PlaylistPopoverAnchor &headerPopover() const { return *m_headerPopover; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Seen
    {
        bool pageIsVisible = true;
        bool intendedPlaying = false;
        bool hasSound = false;
        std::optional<int> lastError;
        bool isPlaying = false;
        bool isConnected = true;
        bool youtubeUnreachable = false;
        QString filterRaw;
    };

    // What the open playlist shows of the controller.
    struct Listed
    {
        std::vector<Stream> streams;
        int currentIndex = 0;
        bool intendedPlaying = false;
        ChannelNames channelNames;

        bool operator==(const Listed &) const = default;
    };

    Seen current() const;
    Listed listed() const;
    void appear();
    void disappear();
    void check();
    void react(const Seen &was, const Seen &now, bool initial);
    void refresh();
    void syncPopovers();
    void setShowPlaylist(bool show);
    void layoutVideo();

    std::shared_ptr<LoFiPlayerController> m_controller;
    LoFiTransport *m_transport;
    bool m_showPlaylist = false;
    bool m_playlistAtHeader = false;
    Seen m_seen;
    Listed m_listed;
    bool m_checking = false;
    bool m_recheck = false;
    bool m_syncing = false;
    bool m_resync = false;
    std::function<QWidget *(QWidget *)> m_playlistContent;
    ChromeBackground *m_chrome = nullptr;
    QWidget *m_videoArea;
    VideoSurfaceView *m_surface;
    TroublePlaque *m_plaque;
    PlayerControlsView *m_controls;
    PlayerView *m_column;
    std::unique_ptr<PlayerStateObservers> m_observers;
    std::unique_ptr<KeyEventMonitor> m_keys;
    std::unique_ptr<PlaylistPopoverAnchor> m_controlsPopover;
    std::unique_ptr<PlaylistPopoverAnchor> m_headerPopover;
};

} // namespace LoFiPlayerKit
