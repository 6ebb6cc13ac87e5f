/*
 * Follows the default output device once something plays, and turns device changes into pause and
 * resume calls on closures that the owner installs. start() watches playback; the first playback
 * makes the device source, whose first read runs on a separate queue before the main thread begins
 * to listen. Each change goes through AudioRouteRule, which also yields the pending pause kept for
 * the next change. User, media-key and timer notes alter that pending pause and the media-key hold
 * on murmel, and so steer later decisions.
 */
#include "Tavelune/Sound/OutputRouteGuard.h"

#include "Tavelune/Sound/AmbientMixer.h"
#include "Tavelune/Timer/MainViewModel.h"
#include "Tavelune/Timer/Ports/MurmelPlayer.h"

#include "LoFiPlayerKit/LoFiTransport.h"
#include "Platform/DispatchQueue.h"

#include <QLoggingCategory>

namespace Tavelune {

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcAudioRoute, "tavelune.sound.route")

const std::shared_ptr<Platform::DispatchQueue> &halQueue()
{
    // Device reads get a serial queue of their own, so a slow one does not hold up the main
    // thread.
    static const auto queue
        = Platform::DispatchQueue::makeSerial(u"tavelune.audioRoute.hal"_s, Platform::QoS::utility);
    return queue;
}

// The closures answer false and do nothing until the owner installs them.
bool ask(const std::function<bool()> &query)
{
    return query && query();
}

void tell(const std::function<void(bool, bool)> &command, bool murmel, bool lofi)
{
    if (command)
        command(murmel, lofi);
}

} // namespace

OutputRouteGuard::Environment OutputRouteGuard::Environment::standard()
{
    Environment env;
    env.makeSource = []() -> std::unique_ptr<OutputDeviceSource> {
        AudioOutputs *outputs = AudioOutputs::shared();
        return outputs ? outputs->makeOutputDeviceSource() : nullptr;
    };
    env.watchPlayback = [](std::function<void()> changed) -> std::shared_ptr<void> {
        // This object is the context of both connections, so releasing the returned pointer ends
        // the watch.
        auto receiver = std::make_shared<QObject>();
        QObject::connect(&MurmelPlayer::shared(), &Vodoziriru::ObservableObject::objectWillChange,
            receiver.get(), changed);
        // The guard is made while the main view model is; its transport is
        // reached on a later turn.
        Platform::DispatchQueue::main()->async([weak = std::weak_ptr<QObject>(receiver), changed] {
            if (const auto r = weak.lock()) {
                QObject::connect(&MainViewModel::shared().lofiTransport(),
                    &Vodoziriru::ObservableObject::objectWillChange, r.get(), changed);
                // Playback may have begun before this connection existed, so the state is looked
                // at once now.
                changed();
            }
        });
        return receiver;
    };
    env.rebuildOutput = [] { AmbientMixer::shared().rebuildOutput(); };
    env.now = [] { return QDateTime::currentDateTimeUtc(); };
    return env;
}

OutputRouteGuard::OutputRouteGuard(Environment environment)
    : m_env(std::move(environment))
{ }

OutputRouteGuard::~OutputRouteGuard() = default;

void OutputRouteGuard::start()
{
    if (m_startRequested || m_listening)
        return;
    m_startRequested = true;
    const std::function<void()> check = [this, alive = std::weak_ptr<bool>(m_alive)] {
        if (!alive.lock())
            return;
        const bool playing = ask(murmelPlaying) || ask(lofiPlaying);
        // Only the step from silence to playing goes further; other changes during playback end
        // here.
        const bool began = playing && !m_playing;
        m_playing = playing;
        if (!began)
            return;
        // While the first read is under way, m_following is set but m_listening is not, and
        // neither branch runs.
        if (!m_following)
            beginFollowing();
        else if (m_listening)
            m_source->retryNow(); // a source without a server need not wait for its next try
    };
    if (m_env.watchPlayback)
        m_playbackWatch = m_env.watchPlayback(check);
    // Catches playback that was already going before the watch was set up.
    check();
}

void OutputRouteGuard::beginFollowing()
{
    // Set before a source is known to exist, so if none can be made, later playback does not ask
    // again.
    m_following = true;
    if (!m_env.makeSource)
        return;
    m_source = m_env.makeSource();
    if (!m_source)
        return;
    // The block shares ownership of the source, so the read can finish without the guard. The
    // guard itself is touched only back on the main thread, after the alive test.
    halQueue()->async([source = m_source, alive = std::weak_ptr<bool>(m_alive), this] {
        const AudioRouteDevice device = source->read();
        Platform::DispatchQueue::main()->async([alive, device, this] {
            if (alive.lock())
                firstReadArrived(device);
        });
    });
}

void OutputRouteGuard::firstReadArrived(const AudioRouteDevice &device)
{
    // The first device is the baseline that later changes are compared with; it triggers no pause
    // or resume.
    m_currentUID = device.uid;
    m_currentName = device.name;
    m_listening = true;
    qCInfo(lcAudioRoute).noquote() << "following the default output device, now" << device.name;
    // The source delivers on the main thread and lives as long as the guard.
    m_source->follow([this](const AudioRouteDevice &changed) { routeChanged(changed); });
}

void OutputRouteGuard::routeChanged(const AudioRouteDevice &device)
{
    const QDateTime now = m_env.now();
    // Lofi that a media key paused up to remotePauseWindowMs ago still counts as playing, as does
    // murmel held by such a pause. Otherwise a device change just after the key would find nothing
    // to act on.
    const bool lofi
        = ask(lofiPlaying) || (m_remotePauseAt && m_remotePauseAt->msecsTo(now) <= remotePauseWindowMs);
    const bool murmel = ask(murmelPlaying) || remotePauseHeldMurmel;
    // Nothing was heard while there was no device (no sound server yet): what
    // is on goes on, on the device that came, instead of waiting for "none".
    const bool fromNoDevice = m_currentUID == AudioRouteDevice::none().uid && !m_pending;
    const AudioRouteRule::Outcome outcome = fromNoDevice
        ? AudioRouteRule::Outcome {}
        : AudioRouteRule::decide(m_currentUID, device.uid, m_pending, ask(isMuted), murmel, lofi, now);
    // Must be worked out before m_currentUID is overwritten below.
    const bool moved = device.uid != m_currentUID;
    m_currentUID = device.uid;
    m_currentName = device.name;
    m_pending = outcome.pending;

    using Kind = AudioRouteRule::Action::Kind;
    switch (outcome.action.kind) {
    case Kind::pause:
        tell(pause, outcome.action.murmel, outcome.action.lofi);
        break;
    case Kind::resume:
        resumeOwn(outcome.action.murmel, outcome.action.lofi);
        if (outcome.action.murmel)
            remotePauseHeldMurmel = false;
        break;
    case Kind::ignore:
        break;
    }
    // Comes after the action, so a pause is sent before the output is rebuilt for the new device.
    if (moved) {
        qCInfo(lcAudioRoute).noquote() << "default output device is now" << device.name;
        if (m_env.rebuildOutput)
            m_env.rebuildOutput();
    }
}

void OutputRouteGuard::resumeOwn(bool murmel, bool lofi)
{
    // While this is set, a forgetPending() reached from within the resume closure returns at once,
    // and the pending pause survives.
    m_isResuming = true;
    tell(resume, murmel, lofi);
    m_isResuming = false;
}

QString OutputRouteGuard::noteUserTransport(bool play, const QString &source)
{
    const QString what = play ? u"play"_s : u"pause"_s;
    if (source == u"mediaKey"_s) {
        mediaKey(play);
        if (!play) {
            m_remotePauseAt = m_env.now();
            return u"media-key pause noted"_s;
        }
        // Only the first media-key play is stamped; later ones leave its time as it was.
        if (m_pending && !m_pending->remotePlayAt) {
            m_pending->remotePlayAt = m_env.now();
            return u"media-key play while away from %1"_s.arg(m_pending->deviceUID);
        }
        return u"media-key play"_s;
    }
    // From any other source, play or pause ends the media-key hold, but only play drops the
    // pending pause.
    remotePauseHeldMurmel = false;
    if (play && m_pending) {
        m_pending.reset();
        return u"%1 from %2: the paused route is forgotten"_s.arg(what, source);
    }
    return u"%1 from %2"_s.arg(what, source);
}

void OutputRouteGuard::mediaKey(bool play)
{
    if (play) {
        // Play undoes only a pause made below, so murmel that was stopped some other way stays
        // stopped.
        if (!remotePauseHeldMurmel)
            return;
        remotePauseHeldMurmel = false;
        if (!ask(murmelPlaying))
            resumeOwn(true, false);
        return;
    }
    // With murmel muted or silent there is nothing to hold, and the flag stays as it was.
    if (ask(isMuted) || !ask(murmelPlaying))
        return;
    tell(pause, true, false);
    remotePauseHeldMurmel = true;
}

void OutputRouteGuard::noteTimerTransport(const QString &)
{
    remotePauseHeldMurmel = false;
    m_pending.reset();
}

void OutputRouteGuard::forgetPending()
{
    if (m_isResuming)
        return;
    remotePauseHeldMurmel = false;
    m_pending.reset();
}

} // namespace Tavelune
