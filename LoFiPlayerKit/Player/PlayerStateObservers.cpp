/*
 * Watches seven values by comparing them with a stored snapshot instead of trusting what a
 * notification says. Each notification from the controller or its player, and each filterChanged()
 * call, leads to check(), which repeats its comparisons until a full pass finds no difference. The
 * handlers write back to the same controller, so one change can set off others within a single
 * check().
 */
#include "LoFiPlayerKit/Player/PlayerStateObservers.h"

#include "LoFiPlayerKit/Player/LoFiPlayerController.h"
#include "LoFiPlayerKit/Player/MediaKeyService.h"
#include "LoFiPlayerKit/Player/YouTubePlayerController.h"

#include <utility>

namespace LoFiPlayerKit {

// The snapshot is taken by current(), which uses m_controller and m_filterRaw, so m_seen has to
// stay declared after both.
PlayerStateObservers::PlayerStateObservers(std::shared_ptr<LoFiPlayerController> controller,
    std::function<double()> volume, std::function<QString()> filterRaw, QObject *parent)
    : QObject(parent)
    , m_controller(std::move(controller))
    , m_volume(std::move(volume))
    , m_filterRaw(std::move(filterRaw))
    , m_seen(current())
{
    connect(m_controller.get(), &Vodoziriru::ObservableObject::objectWillChange, this,
        &PlayerStateObservers::check);
    connect(&m_controller->player(), &Vodoziriru::ObservableObject::objectWillChange, this,
        &PlayerStateObservers::check);
}

void PlayerStateObservers::filterChanged()
{
    check();
}

PlayerStateObservers::Seen PlayerStateObservers::current() const
{
    const YouTubePlayerController &player = m_controller->player();
    return { player.author(), m_controller->streams(), m_controller->currentIndex(), m_filterRaw(),
        m_controller->intendedPlaying(), player.isPlaying(), player.isReady() };
}

// The value is stored before the handler runs, so the next pass does not report it again. The
// handler gets the stored copy, which does not depend on what the controller changes meanwhile.
template <class T, class Handler> bool PlayerStateObservers::follow(T &seen, const T &now, Handler handler)
{
    if (seen == now)
        return false;
    seen = now;
    handler(seen);
    return true;
}

// Each value is read just before its comparison. If the stream handler moves the index, the same
// pass picks that up further down; if a later handler changes the author, the next pass does.
// Handlers have to settle, because two that kept undoing each other would keep the loop running.
void PlayerStateObservers::check()
{
    // A notification sent while a handler runs is answered by the pass that
    // follows it, which reads every value afresh.
    if (m_checking)
        return;
    m_checking = true;
    LoFiPlayerController &controller = *m_controller;
    YouTubePlayerController &player = controller.player();
    bool changed = true;
    while (changed) {
        changed = false;
        changed
            |= follow(m_seen.author, player.author(), [this](QString author) { updateChannelName(author); });
        changed |= follow(
            m_seen.streams, controller.streams(), [&](const auto &) { controller.reconcileSelection(); });
        changed |= follow(m_seen.currentIndex, controller.currentIndex(),
            [&](int index) { controller.handleCurrentIndexChange(index); });
        changed |= follow(m_seen.filterRaw, m_filterRaw(), [this](const auto &) { filterSwitched(); });
        changed |= follow(m_seen.intendedPlaying, controller.intendedPlaying(),
            [&](bool playing) { controller.mediaKeys().setPlaying(playing); });
        changed |= follow(m_seen.isPlaying, player.isPlaying(),
            [&](bool playing) { controller.mirrorPageIsPlaying(playing); });
        changed |= follow(m_seen.isReady, player.isReady(), [this](bool ready) { readyChanged(ready); });
    }
    m_checking = false;
}

// Files the author under the selected stream's video, then refreshes what the media keys show. An
// index outside the list, an empty author or a stream without a video leaves everything as it was.
void PlayerStateObservers::updateChannelName(const QString &author)
{
    LoFiPlayerController &controller = *m_controller;
    const int index = controller.currentIndex();
    if (index < 0 || index >= int(controller.streams().size()))
        return;
    // A copy, so the title used below does not depend on the list staying unchanged while the
    // names are stored.
    const Stream stream = controller.streams()[size_t(index)];
    if (author.isEmpty() || stream.videoId.isEmpty())
        return;
    ChannelNames names = controller.channelNames();
    names[stream.videoId] = author;
    controller.setChannelNames(names);
    MediaKeyService &mediaKeys = controller.mediaKeys();
    mediaKeys.currentTitle = stream.title;
    mediaKeys.currentArtist = author;
    mediaKeys.playing = controller.intendedPlaying();
    mediaKeys.pushNowPlaying();
}

// A bag filled under the former filter is not carried over to the new one.
void PlayerStateObservers::filterSwitched()
{
    m_controller->nav().setShuffleBag({});
    m_controller->prefetchNeighbourThumbnails();
}

// Acts only on the change to ready, and again each time the page becomes ready after having been
// unready. Without a web view the volume is still set, but the media keys are not attached.
void PlayerStateObservers::readyChanged(bool ready)
{
    if (!ready)
        return;
    YouTubePlayerController &player = m_controller->player();
    player.setVolume(LoFiPlayerController::playerVolume(m_volume()));
    if (WebHost *webView = player.webView())
        m_controller->mediaKeys().attach(webView);
}

} // namespace LoFiPlayerKit
