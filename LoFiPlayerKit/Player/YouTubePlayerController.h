#pragma once

#include "LoFiPlayerKit/LoFiClock.h"
#include "LoFiPlayerKit/Observed.h"
#include "LoFiPlayerKit/ObservedCallback.h"
#include "LoFiPlayerKit/OverlayState.h"
#include "LoFiPlayerKit/Player/LockShieldView.h"
#include "LoFiPlayerKit/Player/PlaybackPosition.h"
#include "LoFiPlayerKit/Player/PlayerPageMessage.h"
#include "LoFiPlayerKit/Player/WebHost.h"
#include "Vodoziriru/Flow/ObservableObject.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class QMenu;

namespace LoFiPlayerKit {

class ScriptHandler;

// The native side of the streaming player: one host view holding at most one
// web host at a time, which shows the player page, runs its commands and turns
// the page's messages into the observed fields below. It builds the web host
// lazily, switches videos inside a loaded page where it can, decides whether a
// start the page reports was asked for, and keeps volume, mute, the hover
// setting and the surface visibility across page loads. The observed value
// fields notify only on a change and are written by the controller (the owner
// also sets hoverOverlayEnabled from its overlay state, then calls
// updateLockHintShield()); the callbacks notify on every assignment. Main thread.
class YouTubePlayerController final : public Vodoziriru::ObservableObject
{
    Q_OBJECT
public:
    // A short flash of the rate in use after a change; every flash has a new
    // id, so the same rate can flash twice in a row.
    struct RateFlash
    {
        double rate = 1.0;
        bool faster = false;
        int id = 0;

        bool operator==(const RateFlash &) const = default;
    };
    // The one rate request that waits for the page's report.
    struct RateRequest
    {
        double rate = 1.0;
        bool faster = false;
        std::chrono::milliseconds at {};
    };

    // A start asked for within these windows counts as requested.
    static constexpr std::chrono::milliseconds recentPlayWindow { 3000 };
    static constexpr std::chrono::milliseconds recentAutoplayWindow { 10000 };
    // After a ready event the volume goes out twice more: a fresh player can
    // drop the first one.
    static constexpr std::chrono::milliseconds volumeResendDelays[] { std::chrono::milliseconds(300),
        std::chrono::milliseconds(600) };

    explicit YouTubePlayerController(WebHostFactory makeHost,
        std::shared_ptr<LoFiClock> clock = LoFiClock::system(), QObject *parent = nullptr);
    ~YouTubePlayerController() override;

    // Last reported by the page; kept when the video changes.
    Observed<QString> title { this, QStringLiteral("Loading…") };
    Observed<QString> author { this };
    // The page reports playing or buffering and the controller has not paused it.
    Observed<bool> isPlaying { this, false, [this] { Q_EMIT isPlayingChanged(); } };
    // The current video reached the playing state since its last stop.
    Observed<bool> hasSound { this, false, [this] { Q_EMIT hasSoundChanged(); } };
    // Accent colour averaged from the current video's thumbnail.
    Observed<QColor> ambient { this, QColor(Qt::transparent) };
    // The loaded page's player has sent its ready event.
    Observed<bool> isReady { this, false, [this] { Q_EMIT isReadyChanged(); } };
    // The video area shows a frame or the cued poster: no placeholder needed.
    Observed<bool> hasPicture { this, false };
    // The YouTube controls react to the pointer; the lock shield is down.
    Observed<bool> hoverOverlayEnabled { this, false };
    // No web host was made because the web engine does not run as the root user.
    Observed<bool> cannotRunAsRoot { this, false, [this] { Q_EMIT cannotRunAsRootChanged(); } };
    // Last accepted player error code.
    Observed<std::optional<int>> lastError { this, std::nullopt, [this] { Q_EMIT lastErrorChanged(); } };
    // The video the loaded page was told to show.
    Observed<std::optional<QString>> currentVideoId { this, std::nullopt };
    // Volume still to be sent to the page.
    Observed<std::optional<int>> pendingVolume { this, std::nullopt };
    // Volume wanted, on the player's 0...100 scale.
    Observed<int> desiredVolume { this, 50 };
    Observed<bool> desiredMuted { this, false };
    // Start playback as soon as the page is ready.
    Observed<bool> pendingPlayAfterReady { this, false };
    Observed<bool> desiredSurfaceVisible { this, true };
    // When the last "ytPlay()" and the last in-page switch with autoplay went out.
    Observed<std::optional<std::chrono::milliseconds>> lastPlayCommandAt { this, std::nullopt };
    Observed<std::optional<std::chrono::milliseconds>> lastAutoplayLoadAt { this, std::nullopt };
    // The video to load once a web host exists, whether to play it, and from
    // which whole second.
    Observed<std::optional<QString>> deferredVideoId { this, std::nullopt };
    Observed<bool> deferredAutoplay { this, false };
    Observed<int> deferredStartSeconds { this, 0 };
    // The rate the page last reported.
    Observed<double> playbackRate { this, 1.0 };
    // The current video is a live stream.
    Observed<bool> isLive { this, false };
    Observed<std::optional<RateFlash>> rateFlash { this, std::nullopt,
        [this] { Q_EMIT rateFlashChanged(); } };

    // Called when the current video ends.
    ObservedCallback<void()> onEnded { this };
    // Called after every web host the controller makes.
    ObservedCallback<void()> onWebViewCreated { this };
    // The page's media-session actions: "play", "pause", "prev", "next".
    ObservedCallback<void(const QString &action)> onMediaKey { this };
    // A click on the locked video.
    ObservedCallback<void()> onSurfaceTap { this };
    // Asked before a queued start and when a requested start is reported: a
    // reason vetoes the start, none allows it.
    ObservedCallback<std::optional<QString>()> ownPlayVeto { this };
    // The video context menu for the lock shield, owned by the provider.
    ObservedCallback<QMenu *()> videoMenuProvider { this };

    // The view the application embeds: the web host's widget and the lock shield.
    QWidget *hostView() const { return m_hostView; }
    WebHost *webView() const { return m_webView.get(); }
    LockShieldView *lockHintShield() const { return m_lockHintShield; }
    OverlayState *overlayState() const { return m_overlayState; }
    // The shared hover state, set by the owner; kept in step with hoverOverlayEnabled.
    void setOverlayState(OverlayState *state);

    bool awaitingFirstFrame() const { return m_awaitingFirstFrame; }
    std::optional<int> lastYTState() const { return m_lastYTState; }
    bool staleStopWindowOpen() const { return m_staleStopWindowOpen; }
    // A stop the page reports next is taken as it stands, not as a stale one.
    void closeStaleStopWindow() { m_staleStopWindowOpen = false; }
    bool canSwitchInPage() const { return m_canSwitchInPage; }
    const std::optional<PlaybackPosition> &lastReportedPosition() const { return m_lastReportedPosition; }
    int webViewBuilds() const { return m_webViewBuilds; }
    const std::optional<RateRequest> &pendingRateRequest() const { return m_pendingRateRequest; }
    int rateFlashCounter() const { return m_rateFlashCounter; }

    // Shows a video, playing it or not: switched in the loaded page when it
    // can be, else loaded with a fresh page; without a web host it only waits
    // (and builds one when asked to play). An invalid id is logged and ignored.
    void load(const QString &videoId, bool autoplay);
    // Loads a fresh page for the video.
    void loadPage(const QString &videoId, bool autoplay, int startSeconds);
    // Starts playback once the page is ready, building the web host if needed.
    void play();
    // Sends the start command without waiting for readiness.
    void playNow();
    // Drops the web host, keeping the video and its position for the next load.
    void tearDownWebView();
    void ensureWebView();
    // Sends one command to the page; dropped without a web host.
    void evaluate(const QString &script, WebHost::Completion completion = {});
    // Shows or hides the video inside the page: desiredSurfaceVisible becomes
    // `visible`, the page is told when it is ready, and the web host follows.
    void setSurfaceVisible(bool visible);
    // The same with desiredSurfaceVisible as set by the caller.
    void setSurfaceVisible() { setSurfaceVisible(desiredSurfaceVisible()); }
    // Hides the web host while nothing asks for it to be seen or heard.
    void updateWebViewHidden();
    bool recentlyRequestedPlay(std::chrono::milliseconds now) const;

    // Volume, mute and hover: wanted values, sent whenever a page can take them.
    void setVolume(int volume);
    void setMuted(bool muted);
    void setHoverOverlayEnabled(bool enabled);
    // The shield lies over the video unless hover is on and a web host exists.
    void updateLockHintShield();
    void handleLockHintTap();
    // The menu for a secondary click on the shield, owned by its provider.
    QMenu *lockShieldMenu() const;

    // Rate and seeking: only on a ready page that is not a live stream.
    bool canSeek() const;
    bool canJumpToLive() const;
    // The rate stepped to, or none when rate control is unavailable.
    std::optional<double> stepRate(bool faster);
    bool setRate(double rate);
    void handleRateReport(double rate);
    // The whole second a rebuilt page resumes the current video at.
    static int resumeSeconds(
        const std::optional<QString> &currentVideoId, const std::optional<PlaybackPosition> &position);

    // The page's messages, after the script handler's checks.
    void handleMessage(const PlayerPageMessage &message);

Q_SIGNALS:
    void isPlayingChanged();
    void hasSoundChanged();
    void isReadyChanged();
    void lastErrorChanged();
    void cannotRunAsRootChanged();
    void rateFlashChanged();

private:
    void switchInPage(const QString &videoId, bool autoplay);
    // False when no web engine could be loaded: the player stays without one.
    bool makeWebView();
    void prepareForFirstFrame();
    // What a new video starts without: error, playback, sound, live flag, rate.
    void resetPlayback();
    void send(const QString &script);
    void post(std::function<void()> work);

    void handleReady();
    bool queuedStartSent();
    void sendReadyVolumeAndMute();
    bool dropsStaleStop(int state);
    void handleState(int state);
    bool pausesRequestedStart();
    void flashRate(double rate, bool faster);

    std::shared_ptr<LoFiClock> m_clock;
    WebHostFactory m_makeHost;
    QPointer<QWidget> m_hostView;
    QPointer<LockShieldView> m_lockHintShield;
    ScriptHandler *m_scriptHandler;
    std::unique_ptr<WebHost> m_webView;
    QPointer<OverlayState> m_overlayState;
    bool m_awaitingFirstFrame = false;
    std::optional<int> m_lastYTState;
    bool m_staleStopWindowOpen = false;
    bool m_canSwitchInPage = false;
    std::optional<PlaybackPosition> m_lastReportedPosition;
    int m_webViewBuilds = 0;
    std::optional<RateRequest> m_pendingRateRequest;
    int m_rateFlashCounter = 0;
    // Delayed volume re-sends: never cancelled by later events, only by the
    // controller's end. Spent ones are dropped at the next ready event.
    struct Resend
    {
        std::shared_ptr<bool> done;
        LoFiClock::Ticket ticket;
    };
    std::vector<Resend> m_volumeResends;
};

} // namespace LoFiPlayerKit
