#include "LoFiPlayerKit/Player/LoFiPlayerController.h"

#include "LoFiPlayerKit/LoFiDefaults.h"
#include "LoFiPlayerKit/NetworkMonitor.h"
#include "LoFiPlayerKit/OverlayState.h"
#include "LoFiPlayerKit/Player/MediaKeyService.h"
#include "LoFiPlayerKit/Player/PlayerPageCommands.h"
#include "LoFiPlayerKit/Player/WebHostLoader.h"
#include "LoFiPlayerKit/Player/YouTubePlayerController.h"

#include <QMenu>

#include <algorithm>
#include <cmath>

namespace LoFiPlayerKit {

const QString LoFiPlayerController::primaryDefaultVideoId = QStringLiteral("QmDOP5PBLl0");
const QString LoFiPlayerController::fallbackDefaultVideoId = QStringLiteral("7NOSDKb0HlU");
const QString LoFiPlayerController::lastSelectedIDKey = QStringLiteral("LoFiPlayer.lastSelectedID");
const QString LoFiPlayerController::lastSelectedVideoIDKey = QStringLiteral("LoFiPlayer.lastSelectedVideoID");
const QString LoFiPlayerController::userPickedTrackKey = QStringLiteral("LoFiPlayer.userPickedTrack");

namespace {

QString uuidText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// Only the standard form, "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" in either case.
std::optional<QUuid> storedUuid(const QString &key)
{
    const auto text = lofiDefaults().string(key);
    if (!text || text->size() != 36)
        return std::nullopt;
    const QUuid id = QUuid::fromString(*text);
    if (id.isNull() && *text != QUuid().toString(QUuid::WithoutBraces))
        return std::nullopt;
    return id;
}

} // namespace

std::shared_ptr<LoFiPlayerController> LoFiPlayerController::make(LoFiTransport *transport)
{
    if (transport && transport->cachedController)
        return transport->cachedController;
    auto controller = Vodoziriru::makeObservable<LoFiPlayerController>(
        transport, nullptr, nullptr, nullptr, NavigationEngine(3));
    if (transport)
        transport->cachedController = controller;
    return controller;
}

LoFiPlayerController::LoFiPlayerController(LoFiTransport *transport,
    std::unique_ptr<YouTubePlayerController> player, std::unique_ptr<NetworkMonitor> network,
    std::unique_ptr<MediaKeyService> mediaKeys, NavigationEngine navigation,
    PlayerControllerEnvironment environment)
    : m_environment(std::move(environment))
    , m_transport(transport)
    , m_overlayState(std::make_unique<OverlayState>())
    , m_nav(std::move(navigation))
{
    migrateLoFiDefaults();
    m_player = player ? std::move(player)
                      : std::make_unique<YouTubePlayerController>(WebHostLoader::factory(), m_environment.clock);
    m_player->setOverlayState(m_overlayState.get());
    if (m_player->hoverOverlayEnabled() != m_overlayState->enabled())
        m_player->hoverOverlayEnabled = m_overlayState->enabled();
    m_player->updateLockHintShield();
    m_network = network ? std::move(network) : std::make_unique<NetworkMonitor>(m_environment.clock);
    m_mediaKeys = mediaKeys ? std::move(mediaKeys) : std::make_unique<MediaKeyService>();
}

LoFiPlayerController::~LoFiPlayerController() = default;

void LoFiPlayerController::setCurrentIndex(int index)
{
    m_currentIndex = index;
    if (m_transport && m_transport->currentTrackIndex() != index)
        m_transport->currentTrackIndex = index;
}

void LoFiPlayerController::storeStreams(std::vector<Stream> streams)
{
    m_streams = std::move(streams);
    const int count = int(m_streams().size());
    if (m_transport && m_transport->trackCount() != count)
        m_transport->trackCount = count;
}

void LoFiPlayerController::setCurrentStreamId(std::optional<QUuid> id)
{
    m_currentStreamId = id;
    if (m_transport)
        m_transport->currentTrackID = id;
}

void LoFiPlayerController::setIntendedPlaying(bool playing)
{
    m_intendedPlaying = playing;
    scheduleIdleRelease();
    if (!playing)
        m_intentClearedByMirror = m_isMirrorWriting;
}

void LoFiPlayerController::setTransportPlaying(bool playing)
{
    if (m_transport)
        m_transport->isPlaying = playing;
}

int LoFiPlayerController::playerVolume(double setting)
{
    if (!std::isfinite(setting))
        setting = 50.0;
    return int(std::trunc(std::clamp(setting, 0.0, 100.0)));
}

void LoFiPlayerController::activate()
{
    storeStreams(m_environment.loadStreams());
    setCurrentIndex(std::min(currentIndex(), std::max(int(m_streams().size()) - 1, 0)));
    m_player->setVolume(playerVolume(volumeProvider()));

    const auto lastVideoId = lofiDefaults().string(lastSelectedVideoIDKey);
    const auto lastId = storedUuid(lastSelectedIDKey);
    const int restored = int(Stream::index(m_streams, lastId, lastVideoId));
    if (validIndex(restored)) {
        setCurrentIndex(restored);
        setCurrentStreamId(m_streams()[restored].id);
        lofiDefaults().setString(lastSelectedIDKey, uuidText(m_streams()[restored].id));
    }
    channelNames = m_environment.loadChannelNames();
    QStringList videoIds;
    for (const Stream &stream : m_streams())
        videoIds << stream.videoId;
    m_environment.warmRowThumbnails(videoIds);
    updateFavoriteFlag();

    m_playbackHeld = false;
    setIntendedPlaying(false);
    setTransportPlaying(false);
    if (currentStreamId() && !currentVideoId())
        selectTrack(currentIndex(), false);

    installTransportCallbacks();
    installPlayerCallbacks();
    if (m_player->webView())
        m_mediaKeys->attach(m_player->webView());

    if (validIndex(currentIndex())) {
        const Stream stream = m_streams()[currentIndex()];
        const auto name = channelNames().find(stream.videoId);
        const QString artist = name == channelNames().end() ? QString() : name->second;
        m_nowPlayingWork = m_environment.clock->after(
            nowPlayingDelay, [this, stream, artist] { announceNowPlaying(stream, artist); });
    }
}

void LoFiPlayerController::activatePageIfNeeded()
{
    if (didActivate())
        return;
    didActivate = true;
    m_network->activate();
    if (!m_streams().empty())
        refreshChannelNames(m_streams);
    prefetchNeighbourThumbnails();
}

void LoFiPlayerController::selectTrack(int index, bool autoplay)
{
    if (!validIndex(index))
        return;
    m_autoSkipWork.reset();
    const Stream stream = m_streams()[index];
    loadVideo(stream.videoId, autoplay);
    setCurrentIndex(index);
    setCurrentStreamId(stream.id);
}

void LoFiPlayerController::loadVideo(const QString &videoId, bool autoplay)
{
    // A video the player cannot start now is only shown; its start waits.
    const bool start = autoplay && canStartPlayback();
    setIntendedPlaying(start);
    setTransportPlaying(start);
    wasPlayingBeforeError = autoplay;
    suppressIsPlayingMirror = true;
    QPointer<LoFiPlayerController> self(this);
    m_mirrorSettleWork = m_environment.clock->after(mirrorSettleDelay, [self] {
        if (!self)
            return;
        self->suppressIsPlayingMirror = false;
        self->m_mirrorSettleWork.reset();
    });
    currentVideoId = videoId;
    if (autoplay)
        m_hasPlayedThisSession = true;
    m_player->load(videoId, start);
    if (autoplay && !canStartPlayback())
        holdPlayback();
}

void LoFiPlayerController::reconcileSelection()
{
    const auto &list = m_streams();
    const auto found = currentStreamId()
        ? std::ranges::find(list, *currentStreamId(), &Stream::id)
        : list.end();
    if (found != list.end()) {
        setCurrentIndex(int(found - list.begin()));
    } else {
        if (currentIndex() >= int(list.size()))
            setCurrentIndex(std::max(int(list.size()) - 1, 0));
        if (!validIndex(currentIndex())) {
            setCurrentStreamId(std::nullopt);
        } else {
            const QUuid id = list[currentIndex()].id;
            setCurrentStreamId(id);
            lofiDefaults().setString(lastSelectedIDKey, uuidText(id));
        }
    }
    m_nav.setShuffleBag({});
    updateFavoriteFlag();
}

void LoFiPlayerController::handleCurrentIndexChange(int index)
{
    if (validIndex(index))
        setCurrentStreamId(m_streams()[index].id);
    updateFavoriteFlag();
    prefetchNeighbourThumbnails();
    if (!validIndex(index))
        return;
    const Stream stream = m_streams()[index];
    lofiDefaults().setString(lastSelectedVideoIDKey, stream.videoId);
    lofiDefaults().setString(lastSelectedIDKey, uuidText(stream.id));
    const auto name = channelNames().find(stream.videoId);
    announceNowPlaying(stream, name == channelNames().end() ? QString() : name->second);
}

void LoFiPlayerController::setPlaying(bool playing, const QString &source)
{
    if (m_transport && m_transport->onUserPlayPause)
        m_transport->onUserPlayPause(playing, source);
    if (!playing) {
        pausePlayback();
        return;
    }
    activatePageIfNeeded();
    startPlayback();
}

void LoFiPlayerController::startPlayback()
{
    m_hasPlayedThisSession = true;
    if (canStartPlayback())
        m_player->play();
    // Trying may have shown that the web engine cannot run here.
    if (!canStartPlayback()) {
        holdPlayback();
        return;
    }
    setIntendedPlaying(true);
    setTransportPlaying(true);
}

bool LoFiPlayerController::canStartPlayback() const
{
    return m_network->isConnected() && !m_player->cannotRunAsRoot();
}

void LoFiPlayerController::holdPlayback()
{
    pausePlayback();
    m_player->deferredAutoplay = false;
    m_playbackHeld = true;
}

void LoFiPlayerController::connectionLost()
{
    if (!intendedPlaying() || m_player->hasSound())
        return;
    holdPlayback();
    // A page that never got ready was built for this start only; it goes now
    // rather than at the idle release, and the start builds a new one.
    if (!m_player->isReady()) {
        m_idleReleaseWork.reset();
        releaseIdleWebView();
    }
}

void LoFiPlayerController::pausePlayback()
{
    m_playbackHeld = false;
    m_autoSkipWork.reset();
    m_player->pendingPlayAfterReady = false;
    m_player->closeStaleStopWindow();
    if (m_player->webView())
        m_player->evaluate(PlayerPageCommands::pause());
    setIntendedPlaying(false);
    setTransportPlaying(false);
}

void LoFiPlayerController::applyIntent()
{
    if (m_playbackHeld && canStartPlayback()) {
        m_playbackHeld = false;
        setIntendedPlaying(true);
        setTransportPlaying(true);
    }
    if (!m_player->isReady() && m_player->currentVideoId()) {
        if (m_player->webView())
            m_player->loadPage(*m_player->currentVideoId(), intendedPlaying(), 0);
        return;
    }
    if (intendedPlaying())
        m_player->playNow();
}

void LoFiPlayerController::mirrorPageIsPlaying(bool playing)
{
    if (!suppressIsPlayingMirror() && playing != intendedPlaying()) {
        m_isMirrorWriting = true;
        setIntendedPlaying(playing);
        m_isMirrorWriting = false;
    }
    scheduleIdleRelease();
}

std::vector<int> LoFiPlayerController::playablePool() const
{
    std::vector<int> pool;
    const bool favoritesOnly = filterProvider() == u"favorites";
    for (int index = 0; index < int(m_streams().size()); ++index) {
        if (!favoritesOnly || m_streams()[index].pinned)
            pool.push_back(index);
    }
    return pool;
}

bool LoFiPlayerController::next(bool userInitiated)
{
    return navigate(NavigationEngine::UserAction::forward, userInitiated);
}

bool LoFiPlayerController::prev(bool userInitiated)
{
    return navigate(NavigationEngine::UserAction::prev, userInitiated);
}

bool LoFiPlayerController::dice(bool userInitiated)
{
    return navigate(NavigationEngine::UserAction::dice, userInitiated);
}

// Next, previous and the dice keep the intent: a playing player plays the new
// stream, a paused one stays paused on it. An empty pool selects nothing.
bool LoFiPlayerController::navigate(NavigationEngine::UserAction action, bool userInitiated)
{
    using Action = NavigationEngine::UserAction;
    if (userInitiated) {
        noteUserTransport(action == Action::forward ? QStringLiteral("next")
                : action == Action::prev            ? QStringLiteral("prev")
                                                    : QStringLiteral("dice"));
    }
    m_nav.record(action);
    const std::vector<int> pool = playablePool();
    std::optional<int> pick;
    if (action == Action::forward) {
        pick = m_nav.nextIndex(currentIndex(), pool);
    } else if (action == Action::prev) {
        pick = m_nav.previousIndex(currentIndex(), pool);
    } else if (auto draw = m_nav.drawFromShuffleBag(currentIndex(), pool)) {
        m_nav.setShuffleBag(std::move(draw->bag));
        pick = draw->index;
    }
    if (pick)
        selectTrack(*pick, intendedPlaying());
    activatePageIfNeeded();
    return true;
}

void LoFiPlayerController::noteUserTransport(const QString &)
{
    if (!lofiDefaults().boolValue(userPickedTrackKey))
        lofiDefaults().setBool(userPickedTrackKey, true);
}

void LoFiPlayerController::updateFavoriteFlag()
{
    const bool favorite = validIndex(currentIndex()) && m_streams()[currentIndex()].pinned;
    if (m_transport && m_transport->isCurrentFavorite() != favorite)
        m_transport->isCurrentFavorite = favorite;
}

void LoFiPlayerController::prefetchNeighbourThumbnails()
{
    if (!didActivate())
        return;
    QStringList videoIds;
    if (validIndex(currentIndex()))
        videoIds << m_streams()[currentIndex()].videoId;
    if (const auto &video = currentVideoId(); video && !videoIds.contains(*video))
        videoIds << *video;
    if (const auto upcoming = m_nav.upcomingIndex(currentIndex(), playablePool()); upcoming && validIndex(*upcoming))
        videoIds << m_streams()[*upcoming].videoId;
    m_environment.prefetchThumbnails(videoIds);
}

} // namespace LoFiPlayerKit
