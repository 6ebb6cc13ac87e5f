/*
 * Owns the web host and moves videos through it. Without a host, load() and play() store deferred
 * values, which ensureWebView() hands to loadPage() once a host exists; tearDownWebView() writes
 * them back. With a host, load() switches inside a page that has been ready and otherwise loads a
 * fresh one. Starts wait in pendingPlayAfterReady until the ready event. The view's visibility is
 * worked out again from these fields, so they must be set before updateWebViewHidden() is called.
 */
#include "LoFiPlayerKit/Player/YouTubePlayerController.h"

#include "LoFiPlayerKit/LoFiDefaults.h"
#include "LoFiPlayerKit/LoFiEndpoints.h"
#include "LoFiPlayerKit/LoFiLog.h"
#include "LoFiPlayerKit/Player/LockShieldView.h"
#include "LoFiPlayerKit/Player/NavigationHandler.h"
#include "LoFiPlayerKit/Player/PlayerPageCommands.h"
#include "LoFiPlayerKit/Player/PlayerPageHTML.h"
#include "LoFiPlayerKit/Player/PlayerVolume.h"
#include "LoFiPlayerKit/Player/ScriptHandler.h"
#include "LoFiPlayerKit/Player/WebHostLoader.h"
#include "LoFiPlayerKit/VideoIdentifiers.h"

#include <QGridLayout>

namespace LoFiPlayerKit {

YouTubePlayerController::YouTubePlayerController(
    WebHostFactory makeHost, std::shared_ptr<LoFiClock> clock, QObject *parent)
    : ObservableObject(parent)
    , m_clock(std::move(clock))
    , m_makeHost(std::move(makeHost))
    , m_hostView(new QWidget)
    , m_scriptHandler(new ScriptHandler(LoFiEndpoints::current().pageOrigin, this))
{
    m_scriptHandler->setReceiver([this](const PlayerPageMessage &message) { handleMessage(message); });

    // The web view fills the host view through its layout; the shield follows
    // the host view's size by itself and stays above the web view.
    (new QGridLayout(m_hostView))->setContentsMargins(0, 0, 0, 0);
    m_lockHintShield = new LockShieldView(m_hostView);
    QPointer<YouTubePlayerController> self(this);
    m_lockHintShield->setMenuProvider(
        [self]() -> QMenu * { return self ? self->lockShieldMenu() : nullptr; });
    connect(m_lockHintShield, &LockShieldView::tapped, this, &YouTubePlayerController::handleLockHintTap);
    m_lockHintShield->hide();
    updateLockHintShield();

    if (const auto volume = PlayerVolume::restored(lofiDefaults().object(PlayerVolume::storageKey()))) {
        desiredVolume = *volume;
        // Pending as well, so that the first ready event sends the restored volume.
        pendingVolume = *volume;
    }
}

// The host goes first: tearDown() takes its widget out of the host view, which would otherwise
// delete a child the host owns.
YouTubePlayerController::~YouTubePlayerController()
{
    if (m_webView)
        m_webView->tearDown();
    m_webView.reset();
    delete m_hostView;
}

void YouTubePlayerController::load(const QString &videoId, bool autoplay)
{
    if (!isValidVideoID(videoId)) {
        qCCritical(ioLog, "Invalid YouTube videoId rejected: %s", qUtf8Printable(videoId));
        return;
    }
    if (!m_webView) {
        // The start second belongs to the video deferred before. After a teardown of A at 83 s,
        // loading A again keeps 83 while loading B starts at 0.
        if (deferredVideoId() != videoId && deferredStartSeconds() != 0)
            deferredStartSeconds = 0;
        deferredVideoId = videoId;
        // An earlier wish to play survives a later load without autoplay.
        deferredAutoplay = deferredAutoplay() || autoplay;
        if (autoplay)
            ensureWebView();
        return;
    }
    // The video already shown is never reloaded; at most it is started, at once or at the ready
    // event.
    if (currentVideoId() == videoId) {
        if (!autoplay)
            return;
        if (isReady())
            playNow();
        else
            pendingPlayAfterReady = true;
        return;
    }
    if (m_canSwitchInPage && currentVideoId()) {
        switchInPage(videoId, autoplay);
        return;
    }
    loadPage(videoId, autoplay, 0);
}

void YouTubePlayerController::loadPage(const QString &videoId, bool autoplay, int startSeconds)
{
    // Set first, so that reports naming the previous video count as stale from here on.
    currentVideoId = videoId;
    m_canSwitchInPage = false;
    hasPicture = false;
    m_awaitingFirstFrame = false;
    m_lastYTState.reset();
    m_staleStopWindowOpen = false;
    // Runs on a later pass of the event loop: right after this call isReady and the playback
    // fields still describe the previous page.
    post([this] {
        isReady = false;
        resetPlayback();
    });
    m_pendingRateRequest.reset();
    // A fresh page knows no volume, so the wanted one is queued again; mute and hover travel in
    // the page's HTML.
    pendingVolume = desiredVolume();
    pendingPlayAfterReady = autoplay;
    updateWebViewHidden();
    if (m_webView) {
        m_webView->loadPage(makePageHTML(videoId, hoverOverlayEnabled(), desiredMuted(), startSeconds),
            LoFiEndpoints::current().pageOrigin);
    }
}

// The page and its player stay, so isReady, volume and mute are left as they are.
void YouTubePlayerController::switchInPage(const QString &videoId, bool autoplay)
{
    currentVideoId = videoId;
    hasPicture = false;
    m_lastYTState.reset();
    m_awaitingFirstFrame = autoplay;
    // With autoplay the next pause reported may still belong to the outgoing video.
    m_staleStopWindowOpen = autoplay;
    post([this] { resetPlayback(); });
    m_pendingRateRequest.reset();
    pendingPlayAfterReady = false;
    if (autoplay) {
        lastAutoplayLoadAt = m_clock->now();
        updateWebViewHidden();
    }
    QPointer<YouTubePlayerController> self(this);
    evaluate(PlayerPageCommands::load(videoId, autoplay), [self, videoId, autoplay](const QVariant &result) {
        if (!self || PlayerPageCommands::loadAccepted(result))
            return;
        // A refused switch falls back to a fresh page, unless another video has been asked for
        // meanwhile.
        if (self->currentVideoId() == videoId)
            self->loadPage(videoId, autoplay, 0);
    });
}

void YouTubePlayerController::ensureWebView()
{
    // A failed build leaves the deferred values in place for the next attempt.
    if (m_webView || !makeWebView())
        return;
    ++m_webViewBuilds;
    if (onWebViewCreated)
        onWebViewCreated();
    if (const auto videoId = deferredVideoId()) {
        const bool autoplay = deferredAutoplay();
        const int startSeconds = deferredStartSeconds();
        // Taken and cleared before the load, so they cannot be applied a second time.
        deferredVideoId = std::nullopt;
        deferredAutoplay = false;
        deferredStartSeconds = 0;
        loadPage(*videoId, autoplay, startSeconds);
    }
}

bool YouTubePlayerController::makeWebView()
{
    const LoFiEndpoints &endpoints = LoFiEndpoints::current();
    WebHostCallbacks callbacks;
    // The policy is held by value and the message callback guards its handler, so neither callback
    // relies on the controller itself.
    callbacks.navigation = [policy = NavigationHandler(endpoints)](
                               const QUrl &url, bool mainFrame) { return policy.decide(url, mainFrame); };
    QPointer<ScriptHandler> handler(m_scriptHandler);
    callbacks.message = [handler](const QJsonObject &body, const QUrl &pageUrl) {
        if (handler)
            handler->receive(body, pageUrl);
    };
    m_webView = m_makeHost(WebHostSettings { endpoints.pageOrigin, endpoints.embed }, std::move(callbacks));
    if (!m_webView) {
        cannotRunAsRoot = WebHostLoader::refusesThisUser();
        return false;
    }
    static_cast<QGridLayout *>(m_hostView->layout())->addWidget(m_webView->widget(), 0, 0);
    sendObjectWillChange();
    // Needs m_webView set and the widget in the layout: it puts the shield above the new view or
    // hides it.
    updateLockHintShield();
    return true;
}

void YouTubePlayerController::tearDownWebView()
{
    if (!m_webView)
        return;
    // Read before the current video and the last position are cleared below; a position of another
    // video or of a live stream gives 0.
    const int resumeAt = resumeSeconds(currentVideoId(), m_lastReportedPosition);
    if (const auto videoId = currentVideoId())
        deferredVideoId = *videoId;
    deferredStartSeconds = resumeAt;
    // The rebuilt page stays silent until something asks to play.
    deferredAutoplay = false;
    currentVideoId = std::nullopt;
    m_canSwitchInPage = false;
    pendingPlayAfterReady = false;
    m_lastReportedPosition.reset();
    m_awaitingFirstFrame = false;
    m_lastYTState.reset();
    m_staleStopWindowOpen = false;

    m_webView->tearDown();
    m_webView.reset();
    sendObjectWillChange();
    updateLockHintShield();

    // Reset directly, not posted: when this method returns, the fields already show a player
    // without a page.
    isReady = false;
    hasPicture = false;
    resetPlayback();
    m_pendingRateRequest.reset();
}

void YouTubePlayerController::resetPlayback()
{
    lastError = std::nullopt;
    isPlaying = false;
    hasSound = false;
    isLive = false;
    playbackRate = 1.0;
}

void YouTubePlayerController::play()
{
    if (!m_webView) {
        deferredAutoplay = true;
        ensureWebView();
        return;
    }
    if (!isReady()) {
        pendingPlayAfterReady = true;
        return;
    }
    playNow();
}

void YouTubePlayerController::playNow()
{
    // No endless loop: without a host play() returns from its own first branch and never comes
    // back here.
    if (!m_webView) {
        play();
        return;
    }
    // Stamped first, because the recent request keeps the view from being hidden while the page
    // has not reported playing yet.
    lastPlayCommandAt = m_clock->now();
    updateWebViewHidden();
    prepareForFirstFrame();
    send(PlayerPageCommands::play());
}

void YouTubePlayerController::prepareForFirstFrame()
{
    // A video that has reported any state but cued (5) keeps its picture when resumed; otherwise
    // the placeholder returns until the first frame.
    if (m_lastYTState && *m_lastYTState != 5)
        return;
    hasPicture = false;
    m_awaitingFirstFrame = true;
}

// Both limits are inclusive: a play command at 1000 ms counts up to 4000, an autoplay switch at
// 1000 up to 11000.
bool YouTubePlayerController::recentlyRequestedPlay(std::chrono::milliseconds now) const
{
    if (const auto at = lastPlayCommandAt(); at && now - *at <= recentPlayWindow)
        return true;
    const auto at = lastAutoplayLoadAt();
    return at && now - *at <= recentAutoplayWindow;
}

void YouTubePlayerController::updateWebViewHidden()
{
    if (!m_webView)
        return;
    // No timer marks the end of a request window, so a view kept up only by one is hidden at a
    // later call.
    const bool hidden = !desiredSurfaceVisible() && !isPlaying() && !pendingPlayAfterReady()
        && !recentlyRequestedPlay(m_clock->now());
    if (hidden == m_webView->isHidden())
        return;
    if (hidden)
        m_webView->hide();
    else
        m_webView->show();
}

void YouTubePlayerController::setSurfaceVisible(bool visible)
{
    desiredSurfaceVisible = visible;
    // Before the page is ready the wish is only stored; handleReady() sends it.
    if (m_webView && isReady())
        send(PlayerPageCommands::setSurfaceVisible(visible));
    updateWebViewHidden();
}

void YouTubePlayerController::evaluate(const QString &script, WebHost::Completion completion)
{
    // Without a host the completion is dropped uncalled, so no caller may depend on an answer.
    if (m_webView)
        m_webView->evaluate(script, std::move(completion));
}

void YouTubePlayerController::send(const QString &script)
{
    evaluate(script);
}

void YouTubePlayerController::post(std::function<void()> work)
{
    // Tied to this object: Qt discards queued work once the controller is destroyed.
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

} // namespace LoFiPlayerKit
