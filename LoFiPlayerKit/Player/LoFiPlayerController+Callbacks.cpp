#include "LoFiPlayerKit/Player/LoFiPlayerController.h"

#include "LoFiPlayerKit/LoFiDefaults.h"
#include "LoFiPlayerKit/Menu/VideoMenu.h"
#include "LoFiPlayerKit/Player/MediaKeyService.h"
#include "LoFiPlayerKit/Player/PlayerPageCommands.h"
#include "LoFiPlayerKit/Player/YouTubePlayerController.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>

#include <algorithm>

namespace LoFiPlayerKit {

// The callbacks live on the transport and on the player, both of which the
// controller outlives or owns, so they reach it through `this`.
void LoFiPlayerController::installTransportCallbacks()
{
    if (!m_transport)
        return;
    LoFiTransport &transport = *m_transport;
    transport.onPageVisible = [this] { activatePageIfNeeded(); };
    if (transport.pageIsVisible())
        activatePageIfNeeded();
    transport.onTogglePlayPause = [this] { setPlaying(!intendedPlaying(), QStringLiteral("header")); };
    transport.onPlay = [this] {
        activatePageIfNeeded();
        startPlayback();
    };
    transport.onPause = [this] { pausePlayback(); };
    transport.onNext = [this] { next(true); };
    transport.onPrev = [this] { prev(true); };
    transport.onDice = [this] { dice(true); };
    transport.onTogglePlaylist = [this] {
        if (onTogglePlaylistFromHeader)
            onTogglePlaylistFromHeader();
    };
    transport.onToggleFavorite = [this](const QString &) { return toggleCurrentFavorite(); };
    transport.onSetMuted = [this](bool muted) { m_player->setMuted(muted); };
    if (transport.isMuted() != m_player->desiredMuted())
        m_player->setMuted(transport.isMuted());
    setTransportPlaying(intendedPlaying());
}

void LoFiPlayerController::installPlayerCallbacks()
{
    m_player->onEnded = [this] {
        if (intendedPlaying())
            next(false);
    };
    m_player->onMediaKey = [this](const QString &action) { handleMediaKey(action); };
    m_mediaKeys->onNativeCommand = [this](const QString &action) { handleNativeCommand(action); };
    m_player->onWebViewCreated = [this] { handleWebViewCreated(); };
    m_player->onSurfaceTap = [this] { setPlaying(!intendedPlaying(), QStringLiteral("video")); };
    m_player->videoMenuProvider = [this] { return makeVideoMenu(); };

    if (m_transport) {
        LoFiTransport &transport = *m_transport;
        transport.onStepRate = [this](bool faster) { return m_player->stepRate(faster); };
        transport.onSeekBy = [this](double seconds) {
            const bool canSeek = m_player->canSeek();
            if (canSeek)
                m_player->evaluate(PlayerPageCommands::seekBy(seconds));
            return canSeek;
        };
        transport.onSeekToStart = [this] {
            const bool canSeek = m_player->canSeek();
            if (canSeek)
                m_player->evaluate(PlayerPageCommands::seekToStart());
            return canSeek;
        };
    }

    m_player->ownPlayVeto = [this]() -> std::optional<QString> {
        if (!intendedPlaying() && !m_intentClearedByMirror)
            return QStringLiteral("the user paused");
        return std::nullopt;
    };
}

void LoFiPlayerController::handleNativeCommand(const QString &action)
{
    if (action == u"toggle")
        handleMediaKey(intendedPlaying() ? QStringLiteral("pause") : QStringLiteral("play"));
    else
        handleMediaKey(action);
}

void LoFiPlayerController::handleMediaKey(const QString &action)
{
    if (action == u"play") {
        setPlaying(true, QStringLiteral("mediaKey"));
    } else if (action == u"pause") {
        if (m_transport && m_transport->onUserPlayPause)
            m_transport->onUserPlayPause(false, QStringLiteral("mediaKey"));
        pausePlayback();
    } else if (action == u"next") {
        next(true);
    } else if (action == u"prev") {
        prev(true);
    }
}

void LoFiPlayerController::handleWebViewCreated()
{
    m_mediaKeys->endNativeSession();
    // The new page gets the Now Playing record; the desktop's media keys reach
    // the player from now on, also when this is the first page of the run.
    m_mediaKeys->attach(m_player->webView());
    QPointer<LoFiPlayerController> self(this);
    m_webViewCreatedWork = m_environment.clock->after(std::chrono::milliseconds(0), [self] {
        if (self)
            self->scheduleIdleRelease();
    });
    if (m_transport && !m_transport->isActivated())
        m_transport->isActivated = true;
}

void LoFiPlayerController::selectStream(const Stream &stream)
{
    const auto found = std::ranges::find(m_streams(), stream.id, &Stream::id);
    if (found == m_streams().end())
        return;
    noteUserTransport(QStringLiteral("playlistPick"));
    selectTrack(int(found - m_streams().begin()), intendedPlaying());
    activatePageIfNeeded();
}

void LoFiPlayerController::playStream(const Stream &stream)
{
    const auto found = std::ranges::find(m_streams(), stream.id, &Stream::id);
    if (found == m_streams().end())
        return;
    const int index = int(found - m_streams().begin());
    noteUserTransport(QStringLiteral("playlistPick"));
    if (m_transport && m_transport->onUserPlayPause)
        m_transport->onUserPlayPause(true, QStringLiteral("playlist"));
    selectTrack(index, true);
    if (!m_playbackHeld) {
        setIntendedPlaying(true);
        setTransportPlaying(true);
    }
    activatePageIfNeeded();
}

void LoFiPlayerController::togglePlayPauseFromPlaylist()
{
    if (m_transport && m_transport->onUserPlayPause)
        m_transport->onUserPlayPause(!intendedPlaying(), QStringLiteral("playlist"));
    if (intendedPlaying()) {
        pausePlayback();
        return;
    }
    activatePageIfNeeded();
    startPlayback();
}

void LoFiPlayerController::persistStreams()
{
    m_environment.saveStreams(m_streams);
    std::vector<Stream> unnamed;
    for (const Stream &stream : m_streams()) {
        if (!channelNames().contains(stream.videoId))
            unnamed.push_back(stream);
    }
    if (!unnamed.empty())
        refreshChannelNames(unnamed);
}

void LoFiPlayerController::playlistDidChange()
{
    persistStreams();
    reconcileSelection();
}

void LoFiPlayerController::select(const std::optional<QUuid> &streamId)
{
    if (streamId) {
        const auto found = std::ranges::find(m_streams(), *streamId, &Stream::id);
        if (found != m_streams().end()) {
            selectTrack(int(found - m_streams().begin()), intendedPlaying());
            return;
        }
    }
    m_player->closeStaleStopWindow();
    if (m_player->webView())
        m_player->evaluate(PlayerPageCommands::pause());
    setIntendedPlaying(false);
    setTransportPlaying(false);
    setCurrentStreamId(std::nullopt);
    currentVideoId = std::nullopt;
    setCurrentIndex(0);
}

void LoFiPlayerController::currentStreamDeleted(const std::optional<Stream> &goOnWith)
{
    select(goOnWith ? std::optional(goOnWith->id) : std::nullopt);
}

std::optional<LoFiTransport::FavoriteToggle> LoFiPlayerController::toggleCurrentFavorite()
{
    if (!validIndex(currentIndex()))
        return std::nullopt;
    std::vector<Stream> list = m_streams;
    Stream &stream = list[currentIndex()];
    stream.pinned = !stream.pinned;
    const LoFiTransport::FavoriteToggle toggle { stream.videoId, stream.pinned };
    storeStreams(std::move(list));
    m_environment.saveStreams(m_streams);
    updateFavoriteFlag();
    return toggle;
}

void LoFiPlayerController::refreshChannelNames(const std::vector<Stream> &streams)
{
    QPointer<LoFiPlayerController> self(this);
    m_environment.lookUpChannelNames(streams, channelNames, [self](const ChannelNames &names) {
        if (self)
            self->setChannelNames(names);
    });
}

QByteArray LoFiPlayerController::encodeChannelNames(const ChannelNames &names)
{
    QJsonObject object;
    for (const auto &[videoId, name] : names)
        object.insert(videoId, name);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

void LoFiPlayerController::setChannelNames(const ChannelNames &names)
{
    channelNames = names;
    lofiDefaults().setData(StreamsStore::channelNamesKey, encodeChannelNames(names));
}

void LoFiPlayerController::announceNowPlaying(const Stream &stream, const QString &artist)
{
    m_mediaKeys->currentTitle = stream.title;
    m_mediaKeys->currentArtist = artist;
    m_mediaKeys->playing = intendedPlaying();
    m_mediaKeys->pushNowPlaying();
    m_mediaKeys->currentVideoId = stream.videoId;
    m_mediaKeys->pushNowPlaying();
}

QMenu *LoFiPlayerController::makeVideoMenu()
{
    if (m_videoMenu)
        m_videoMenu.release()->deleteLater();
    QPointer<LoFiPlayerController> self(this);
    VideoMenuContext context;
    context.currentVideoId = currentVideoId();
    context.prev = [self](bool userInitiated) {
        if (self)
            self->prev(userInitiated);
    };
    context.next = [self](bool userInitiated) {
        if (self)
            self->next(userInitiated);
    };
    context.openURL = m_environment.openURL;
    m_videoMenu = LoFiPlayerKit::makeVideoMenu(*m_player, context);
    return m_videoMenu.get();
}

} // namespace LoFiPlayerKit
