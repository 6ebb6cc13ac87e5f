/*
 * Builds the page's widgets, then keeps them in step with the controller, player, network and
 * transport along one path. Change signals reach check(), which compares a fresh snapshot with the
 * last one, lets react() act on the differences and ends in refresh(), which pushes the state into
 * the widgets. The playlist has one open flag and one place flag; two bindings give each popover
 * its own view of them, and syncPopovers() applies both. appear() and disappear() bracket the
 * page's hold on the controller, which is shared and may outlive the page.
 */
#include "LoFiPlayerKit/Page/LoFiPlayerView.h"

#include "LoFiPlayerKit/LoFiDefaults.h"
#include "LoFiPlayerKit/LoFiTransport.h"
#include "LoFiPlayerKit/NetworkMonitor.h"
#include "LoFiPlayerKit/OverlayState.h"
#include "LoFiPlayerKit/Page/KeyEventMonitor.h"
#include "LoFiPlayerKit/Page/TroublePlaque.h"
#include "LoFiPlayerKit/Page/VisualEffectView.h"
#include "LoFiPlayerKit/Player/LoFiPlayerController.h"
#include "LoFiPlayerKit/Player/MediaKeyService.h"
#include "LoFiPlayerKit/Player/PlayerStateObservers.h"
#include "LoFiPlayerKit/Player/YouTubePlayerController.h"
#include "LoFiPlayerKit/Playlist/PlaylistPopoverAnchor.h"
#include "LoFiPlayerKit/Playlist/PlaylistPopoverContent.h"
#include "LoFiPlayerKit/Playlist/PlaylistView.h"
#include "LoFiPlayerKit/Surface/VideoSurfaceView.h"
#include "MoreUI/Helpers/FocusedControlKeys.h"
#include "MoreUI/Helpers/KeyCode.h"

#include <QApplication>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace LoFiPlayerKit {

namespace {

// Lays every child over its whole rectangle: the plaque over the video.
class StackedArea final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // Direct children only, so whatever lies inside a child keeps its own layout.
        for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            child->setGeometry(rect());
    }
};

} // namespace

const QString LoFiPlayerView::volumeKey = QStringLiteral("LoFiPlayer.LastVolume_v1");
const QString LoFiPlayerView::filterKey = QStringLiteral("LoFiPlayer.playlist.filter");

// The comma expression runs the migration before the controller is made, so it starts on migrated
// settings. The target constructor migrates again for callers that bring their own controller.
LoFiPlayerView::LoFiPlayerView(
    ControlsPosition controlsPosition, LoFiTransport *transport, bool showsChrome, QWidget *parent)
    : LoFiPlayerView((migrateLoFiDefaults(), LoFiPlayerController::make(transport)), controlsPosition,
        transport, showsChrome, parent)
{ }

// The controller must not be null. The transport may be, but a given one is held as a plain
// pointer and must outlive the page, since disappear() still writes to it from the destructor.
LoFiPlayerView::LoFiPlayerView(std::shared_ptr<LoFiPlayerController> controller,
    ControlsPosition controlsPosition, LoFiTransport *transport, bool showsChrome, QWidget *parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
    , m_transport(transport)
{
    migrateLoFiDefaults();
    setObjectName(QStringLiteral("lofi.page"));
    LoFiPlayerController &c = *m_controller;
    const std::shared_ptr<LoFiClock> clock
        = c.environment().clock ? c.environment().clock : LoFiClock::system();
    if (showsChrome)
        m_chrome = new ChromeBackground(this);

    m_videoArea = new StackedArea;
    m_surface = new VideoSurfaceView(
        c.player(), 16, { .top = 12, .side = 17, .bottom = 0 }, SurfaceEnvironment::standard(), m_videoArea);
    m_plaque = new TroublePlaque(c, m_videoArea);

    PlayerControlsView::Inputs inputs {
        .isPlaying = [this] { return m_controller->intendedPlaying(); },
        .showsLoadingSpinner =
            [this] {
                return m_transport && m_transport->isPlaying() && m_transport->isSpinnerShown()
                    && m_transport->pageIsVisible() && m_transport->hostIsVisible();
            },
        .showPlaylist = controlsBinding(),
        .onPrev = [this] { m_controller->prev(true); },
        .onTogglePlayPause
        = [this] { m_controller->setPlaying(!m_controller->intendedPlaying(), QStringLiteral("panel")); },
        .onNext = [this] { m_controller->next(true); },
        .onDice = [this] { m_controller->dice(true); },
        .volume = [this] { return storedVolume(); },
        .onVolumeChanged =
            [this](double v) {
                m_controller->player().setVolume(LoFiPlayerController::playerVolume(sanitizedVolume(v)));
                refresh();
            },
        .overlayState = &c.overlayState(),
        .onToggleOverlay = [this](bool on) { m_controller->player().setHoverOverlayEnabled(on); },
    };
    m_controls = new PlayerControlsView(std::move(inputs), clock);
    auto *padded = new QWidget;
    auto *padding = new QVBoxLayout(padded);
    padding->setContentsMargins(15, 0, 15, 2);
    padding->addWidget(m_controls);
    m_column = new PlayerView(m_videoArea, padded, controlsPosition, this);

    // The stored filter has no change signal: the playlist tells the page, which tells the observers.
    m_playlistContent = [this, inner = controllerPlaylist(m_controller, clock, c.environment().openURL)](
                            QWidget *existing) {
        // A reused widget comes back as the same pointer and is already connected; connecting it
        // again would run check() twice for one toggle.
        QWidget *view = inner(existing);
        if (auto *playlist = qobject_cast<PlaylistView *>(view); playlist && view != existing)
            connect(playlist, &PlaylistView::filterToggled, this, &LoFiPlayerView::check);
        return view;
    };
    m_controlsPopover = std::make_unique<PlaylistPopoverAnchor>(&m_controls->playlistGroup(), clock);
    m_headerPopover = std::make_unique<PlaylistPopoverAnchor>(this, clock);
    m_keys = std::make_unique<KeyEventMonitor>();

    for (Vodoziriru::ObservableObject *source : std::initializer_list<Vodoziriru::ObservableObject *> {
             m_controller.get(), &c.player(), &c.network() })
        connect(source, &Vodoziriru::ObservableObject::objectWillChange, this, &LoFiPlayerView::check);
    if (m_transport)
        connect(m_transport, &Vodoziriru::ObservableObject::objectWillChange, this, &LoFiPlayerView::check);
    // Last, because the first pass already uses the widgets, the popovers and the key monitor made
    // above.
    appear();
}

LoFiPlayerView::~LoFiPlayerView()
{
    disappear();
}

double LoFiPlayerView::sanitizedVolume(double volume)
{
    // Tested before the clamp, which would let NaN through and turn infinity into 100. NaN and
    // infinity both give 50, while 130 gives 100 and -5 gives 0.
    if (!std::isfinite(volume))
        return 50.0;
    return std::clamp(volume, 0.0, 100.0);
}

double LoFiPlayerView::storedVolume() const
{
    Platform::UserDefaults &defaults = lofiDefaults();
    return defaults.contains(volumeKey) ? sanitizedVolume(defaults.doubleValue(volumeKey)) : 50.0;
}

QString LoFiPlayerView::storedFilter() const
{
    return lofiDefaults().string(filterKey).value_or(QStringLiteral("all"));
}

// Both functions hold the page weakly, because the control row and the popover are handed copies
// of the binding; with the page gone they read false and write nothing.
Vodoziriru::Flow::Binding<bool> LoFiPlayerView::controlsBinding()
{
    QPointer<LoFiPlayerView> self(this);
    return {
        [self] { return self && self->m_showPlaylist && !self->m_playlistAtHeader; },
        [self](const bool &shown) {
            if (!self)
                return;
            if (shown) {
                // The place changes before the open flag, because setShowPlaylist() has both
                // popovers read their bindings at once.
                self->m_playlistAtHeader = false;
                self->setShowPlaylist(true);
            } else if (!self->m_playlistAtHeader) {
                // A close counts only while the playlist is here. When it moves to the header,
                // this side's popover may write false as it goes, and that must not close the one
                // just opened.
                self->setShowPlaylist(false);
            }
        },
    };
}

// The mirror of controlsBinding(): opening here moves a playlist already open at the controls, and
// a close written from here is ignored once it is back there.
Vodoziriru::Flow::Binding<bool> LoFiPlayerView::headerBinding()
{
    QPointer<LoFiPlayerView> self(this);
    return {
        [self] { return self && self->m_showPlaylist && self->m_playlistAtHeader; },
        [self](const bool &shown) {
            if (!self)
                return;
            if (shown) {
                self->m_playlistAtHeader = true;
                self->setShowPlaylist(true);
            } else if (self->m_playlistAtHeader) {
                self->setShowPlaylist(false);
            }
        },
    };
}

void LoFiPlayerView::toggleFromHeader()
{
    // An open playlist closes wherever it is, so with the controls' popover open this command
    // closes it, and a second call opens it at the header.
    if (m_showPlaylist) {
        setShowPlaylist(false);
        return;
    }
    m_playlistAtHeader = true;
    setShowPlaylist(true);
}

void LoFiPlayerView::setShowPlaylist(bool show)
{
    // An unchanged flag still needs a sync, because the place may have changed: a playlist moving
    // from the controls to the header stays open and only m_playlistAtHeader differs.
    if (m_showPlaylist == show) {
        syncPopovers();
        return;
    }
    m_showPlaylist = show;
    if (m_transport)
        m_transport->isPlaylistPresented = show;
    syncPopovers();
}

bool LoFiPlayerView::handleKey(const MoreUI::KeyboardEvent &event)
{
    using MoreUI::ModifierFlags;
    // Shift is let through, so Shift+Space and Shift+Escape act like the plain keys.
    if (event.modifierFlags.raw & (ModifierFlags::command | ModifierFlags::option | ModifierFlags::control))
        return false;
    // The press is taken now and acted on at the next turn of the event loop:
    // acting builds or closes windows, and the press is still on its way to
    // the window it was sent to.
    QPointer<LoFiPlayerView> self(this);
    // A menu open over the playlist (a row's) takes its own Escape and closes alone.
    if (event.keyCode == MoreUI::KeyCode::escape && m_showPlaylist && !QApplication::activePopupWidget()) {
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self)
                    self->setShowPlaylist(false);
            },
            Qt::QueuedConnection);
        return true;
    }
    if (event.keyCode != MoreUI::KeyCode::space)
        return false;
    // Only in the page's own window, and only when its focused control
    // (a button, a switch, a list, a text field) does not take Space itself.
    if (!m_transport || !m_transport->pageIsVisible() || !event.window || event.window != window()
        || MoreUI::focusedControlTakesKey(event.window->focusWidget(), Qt::Key_Space, Qt::NoModifier))
        return false;
    // The intent is read when the call runs, not at the press, so a change made in between is
    // toggled rather than overwritten.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->m_controller->setPlaying(!self->m_controller->intendedPlaying(), QStringLiteral("key"));
        },
        Qt::QueuedConnection);
    return true;
}

LoFiPlayerView::Seen LoFiPlayerView::current() const
{
    const LoFiPlayerController &c = *m_controller;
    return {
        .pageIsVisible = m_transport ? m_transport->pageIsVisible() : true,
        .intendedPlaying = c.intendedPlaying(),
        .hasSound = c.player().hasSound(),
        .lastError = c.player().lastError(),
        .isPlaying = c.player().isPlaying(),
        .isConnected = c.network().isConnected(),
        .youtubeUnreachable = c.network().youtubeUnreachable(),
        .filterRaw = storedFilter(),
    };
}

void LoFiPlayerView::appear()
{
    LoFiPlayerController &c = *m_controller;
    QPointer<LoFiPlayerView> self(this);
    // These are set before activate(), so the controller has them from its first step. They
    // capture a weak pointer because the shared controller can outlive the page; volumeSetter
    // needs no page at all.
    c.volumeProvider = [self] { return self ? self->storedVolume() : 50.0; };
    c.volumeSetter = [](double volume) { lofiDefaults().setDouble(volumeKey, sanitizedVolume(volume)); };
    c.filterProvider = [self] { return self ? self->storedFilter() : QStringLiteral("all"); };
    c.onTogglePlaylistFromHeader = [self] {
        if (self)
            self->toggleFromHeader();
    };
    c.activate();
    m_observers = std::make_unique<PlayerStateObservers>(
        m_controller, [self] { return self ? self->storedVolume() : 50.0; },
        [self] { return self ? self->storedFilter() : QStringLiteral("all"); });
    m_keys->update([self](const MoreUI::KeyboardEvent &event) { return self && self->handleKey(event); });
    m_seen = current();
    // The snapshot is compared with itself, so nothing counts as changed and the initial flag
    // alone sends the page's visibility and sound to the player and transport.
    react(m_seen, m_seen, true);
    refresh();
}

void LoFiPlayerView::disappear()
{
    LoFiPlayerController &c = *m_controller;
    // Disconnecting comes first: a signal sent during the steps below would otherwise run check()
    // on a page half taken down.
    disconnect(m_controller.get(), nullptr, this, nullptr);
    disconnect(&c.player(), nullptr, this, nullptr);
    disconnect(&c.network(), nullptr, this, nullptr);
    if (m_transport)
        disconnect(m_transport, nullptr, this, nullptr);
    m_keys.reset();
    m_observers.reset();

    c.cancelAutoSkip();
    // Cleared before the popovers go, so both bindings read false and a popover writing false on
    // its way out finds nothing to change.
    m_showPlaylist = false;
    m_playlistAtHeader = false;
    m_controlsPopover.reset();
    m_headerPopover.reset();
    if (m_transport)
        m_transport->isPlaylistPresented = false;
    c.mediaKeys().detach();
    if (m_transport) {
        LoFiTransport &t = *m_transport;
        t.onTogglePlayPause = nullptr;
        t.onPlay = nullptr;
        t.onPause = nullptr;
        t.onNext = nullptr;
        t.onPrev = nullptr;
        t.onDice = nullptr;
        t.onTogglePlaylist = nullptr;
        t.onToggleFavorite = nullptr;
        t.onSetMuted = nullptr;
        t.onPageVisible = nullptr;
        t.isPlaying = false;
    }
    c.onTogglePlaylistFromHeader = nullptr;
    // Neutral functions rather than empty ones: another holder of the controller can still have it
    // ask for a volume or a filter, and gets 50 or "all".
    c.volumeProvider = [] { return 50.0; };
    c.volumeSetter = [](double) {};
    c.filterProvider = [] { return QStringLiteral("all"); };
}

void LoFiPlayerView::check()
{
    // react() acts on the objects that signal here, so check() can be entered again from inside
    // itself. The inner call only leaves a mark, which keeps m_seen steady while react() holds a
    // reference to it, and the loop then takes another pass.
    if (m_checking) {
        m_recheck = true;
        return;
    }
    m_checking = true;
    do {
        m_recheck = false;
        // current() runs before the exchange, so was gets the old snapshot and m_seen the new one.
        // If a lost connection also stops the player, the next pass sees only the stop, not the
        // loss again.
        const Seen was = std::exchange(m_seen, current());
        react(was, m_seen, false);
    } while (m_recheck);
    m_checking = false;
    refresh();
}

void LoFiPlayerView::react(const Seen &was, const Seen &now, bool initial)
{
    LoFiPlayerController &c = *m_controller;
    YouTubePlayerController &player = c.player();
    if (initial || was.pageIsVisible != now.pageIsVisible) {
        player.desiredSurfaceVisible = now.pageIsVisible;
        player.setSurfaceVisible();
        player.updateWebViewHidden();
    }
    if (!initial && was.intendedPlaying != now.intendedPlaying && m_transport)
        m_transport->isPlaying = now.intendedPlaying;
    if ((initial || was.hasSound != now.hasSound) && m_transport)
        m_transport->isSounding = now.hasSound;
    if (initial)
        return;
    if (was.lastError != now.lastError)
        c.handlePlayerError(now.lastError);
    // Only the move from not playing to playing resets the streak; playback that merely goes on
    // leaves it alone.
    if (was.isPlaying != now.isPlaying && now.isPlaying && c.autoSkipStreak() != 0)
        c.autoSkipStreak = 0;
    if (was.isConnected != now.isConnected) {
        if (now.isConnected) {
            c.applyIntent();
        } else {
            c.connectionLost();
            if (m_transport && m_transport->onPlaybackTrouble)
                m_transport->onPlaybackTrouble(PlaybackTrouble::offline());
        }
    }
    // Only the change to unreachable is reported; the return is not, and a site that stays
    // unreachable is not reported again.
    if (!was.youtubeUnreachable && now.youtubeUnreachable && m_transport && m_transport->onPlaybackTrouble)
        m_transport->onPlaybackTrouble(PlaybackTrouble::youtubeUnreachable());
    // A signal sent during activate() would arrive before the observers are made.
    if (was.filterRaw != now.filterRaw && m_observers)
        m_observers->filterChanged();
}

void LoFiPlayerView::refresh()
{
    const LoFiPlayerController &c = *m_controller;
    m_surface->setVideoId(c.currentVideoId().value_or(QString()));
    m_surface->setAmbient(c.player().ambient());
    m_surface->setPageVisible(m_transport ? m_transport->pageIsVisible() : true);
    m_surface->setHostVisible(m_transport ? m_transport->hostIsVisible() : true);
    m_surface->setObscured(!c.network().isConnected() || c.player().lastError().has_value());
    m_controls->refresh();
    // The open playlist is brought up to date only when what it shows changed.
    if (Listed now = listed(); now != m_listed) {
        // Stored before the sync, so a refresh() caused by it compares with the new list and does
        // not start the same update again.
        m_listed = std::move(now);
        syncPopovers();
    }
}

LoFiPlayerView::Listed LoFiPlayerView::listed() const
{
    const LoFiPlayerController &c = *m_controller;
    return { c.streams(), c.currentIndex(), c.intendedPlaying(), c.channelNames() };
}

void LoFiPlayerView::syncPopovers()
{
    // One or both are missing during teardown, when a popover being destroyed may write its
    // binding and lead back here.
    if (!m_controlsPopover || !m_headerPopover)
        return;
    // A popover writing its binding back updates both again: once, after this pass.
    if (m_syncing) {
        m_resync = true;
        return;
    }
    m_syncing = true;
    do {
        m_resync = false;
        // The controls' popover goes first, so on a move to the header it is told to close before
        // the other is told to open.
        m_controlsPopover->update({ .isPresented = controlsBinding(),
            .usesExternalAnchor = false,
            .externalAnchor = nullptr,
            .content = m_playlistContent });
        QWidget *anchor = m_transport && m_transport->playlistAnchorProvider
            ? m_transport->playlistAnchorProvider()
            : nullptr;
        m_headerPopover->update({ .isPresented = headerBinding(),
            .usesExternalAnchor = true,
            .externalAnchor = anchor,
            .content = m_playlistContent });
    } while (m_resync && m_controlsPopover && m_headerPopover);
    m_syncing = false;
}

void LoFiPlayerView::resizeEvent(QResizeEvent *)
{
    if (m_chrome)
        m_chrome->setGeometry(rect());
    m_column->setGeometry(rect());
}

} // namespace LoFiPlayerKit
