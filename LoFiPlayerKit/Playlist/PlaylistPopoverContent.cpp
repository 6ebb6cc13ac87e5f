/*
 * Joins the playlist view to the player controller. The supplier refreshes the view it is given or
 * builds a new one, and either way ends by passing on the current stream, the play state and the
 * channel names. The view's callbacks lock the controller for one call at a time, so an open view
 * doesn't keep it alive.
 */
#include "LoFiPlayerKit/Playlist/PlaylistPopoverContent.h"

#include "LoFiPlayerKit/Player/LoFiPlayerController.h"
#include "LoFiPlayerKit/Playlist/PlaylistView.h"

#include <QDesktopServices>

namespace LoFiPlayerKit {

namespace {

void showPlayerState(PlaylistView &view, const LoFiPlayerController &controller)
{
    const std::vector<Stream> &streams = controller.streams();
    const int index = controller.currentIndex();
    std::optional<QUuid> currentId;
    // An index outside the list, such as -1, leaves no current row.
    if (index >= 0 && index < int(streams.size()))
        currentId = streams[size_t(index)].id;
    view.setPlayer(currentId, controller.intendedPlaying(), controller.channelNames());
}

} // namespace

PlaylistPopoverAnchor::ContentSupplier controllerPlaylist(std::weak_ptr<LoFiPlayerController> controller,
    std::shared_ptr<LoFiClock> clock, std::function<void(const QUrl &)> openURL)
{
    if (!openURL)
        openURL = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    return [controller, clock, openURL](QWidget *existing) -> QWidget * {
        const auto shared = controller.lock();
        // With the controller gone, an open view stays as it was and a new popover gets no
        // content.
        if (!shared)
            return existing;
        if (auto *view = qobject_cast<PlaylistView *>(existing)) {
            view->refresh();
            showPlayerState(*view, *shared);
            return view;
        }
        // Without the controller the list reads as empty and writes are dropped. Writing an equal
        // list stores nothing.
        Vodoziriru::Flow::Binding<std::vector<Stream>> streams {
            [controller] {
                const auto c = controller.lock();
                return c ? c->streams() : std::vector<Stream>();
            },
            [controller](const std::vector<Stream> &list) {
                if (const auto c = controller.lock(); c && c->streams() != list)
                    c->storeStreams(list);
            },
        };
        // Filled by position, so the order here has to follow the members of
        // PlaylistView::Actions.
        PlaylistView::Actions actions {
            [controller](const Stream &stream) {
                if (const auto c = controller.lock())
                    c->playFromPlaylist(stream);
            },
            [controller] {
                if (const auto c = controller.lock())
                    c->togglePlayFromPlaylist();
            },
            openURL,
            [controller] {
                if (const auto c = controller.lock())
                    c->playlistDidChange();
            },
            [controller](const std::optional<Stream> &goOnWith) {
                if (const auto c = controller.lock())
                    c->currentStreamDeleted(goOnWith);
            },
        };
        auto *view = new PlaylistView(std::move(streams), std::move(actions), clock);
        showPlayerState(*view, *shared);
        return view;
    };
}

} // namespace LoFiPlayerKit
