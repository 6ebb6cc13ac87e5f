/*
 * Replaces the services that the launch uses with fakes that write short entries into one shared
 * list, so a test can compare the order of calls across all of them. installFakes() puts them in
 * place and must run before the launch asks for the shared services. environment() supplies a
 * launch environment with a chosen uptime and no real waiting, and leaveRunningSession() prepares
 * an unfinished session on disk for a launch to find.
 */
#pragma once

#include "Tavelune/MainWindow/AppIconPresenter.h"
#include "Tavelune/Shell/Ports/AnalyticsService.h"
#include "Tavelune/Shell/Ports/PerfSampler.h"
#include "Tavelune/Shell/Ports/WhatsNewCoordinator.h"
#include "Tavelune/Shell/GlobalShortcuts.h"
#include "Tavelune/Shell/TaveluneApp.h"
#include "Tavelune/Stats/Stats.h"
#include "Tavelune/Stats/StatsStore.h"
#include "Tavelune/Timer/ConfigFile.h"
#include "Tavelune/Timer/Ports/AnalyticsAppWiring.h"
#include "Tavelune/Timer/Ports/AudioRouteGuard.h"
#include "Tavelune/Timer/Ports/MurmelPlayer.h"

#include "Vodoziriru/Flow/ObservableObject.h"

#include <QStringList>

#include <map>

// Stand-ins for the subsystems the launch drives; each notes its calls in one log.
namespace LaunchTest {

using namespace Tavelune;

// An inline function's static is one object for the whole program, so every fake writes to the
// same list. Nothing here empties it: entries pile up until a test clears them.
inline QStringList &log()
{
    static QStringList entries;
    return entries;
}

class FakeAnalytics final : public AnalyticsAppWiring
{
public:
    void start() override
    {
        log() << QStringLiteral("analytics.start");
        // The flag is set as well as the log entry, so code that reads it afterwards finds
        // analytics started.
        setIsStarted(true);
    }
    void startUsageObservers() override { log() << QStringLiteral("analytics.observers"); }
    void sendDailyUsageIfDue(const QDateTime &) override { log() << QStringLiteral("analytics.daily"); }
    bool noteFeature(AnalyticsDayFeature feature, const QDateTime &) override
    {
        // Only the restored feature is logged; other features are accepted silently and leave the
        // expected call order alone.
        if (feature == AnalyticsDayFeature::restored)
            log() << QStringLiteral("feature.restored");
        return true;
    }
};

class FakeIcons final : public AppIconPresenter
{
public:
    void start() override { log() << QStringLiteral("icons.start"); }
};

class FakeWhatsNew final : public WhatsNewCoordinator
{
public:
    void checkOnLaunch() override { log() << QStringLiteral("whatsNew.check"); }
    void recordFirstLaunch() override { log() << QStringLiteral("whatsNew.recordFirstLaunch"); }
};

class FakePerf final : public PerfSampler
{
public:
    void start() override { log() << QStringLiteral("perf.start"); }
};

class FakeAnalyticsService final : public AnalyticsService
{
public:
    void track(const QString &event, const QDateTime &) override
    {
        // The event name is part of the entry: an event "x" is logged as "track:x".
        log() << QStringLiteral("track:") + event;
    }
};

// Keeps shortcuts in memory, so hasEntry() is true for a name after setShortcut() or after a test
// has filled entries itself. Handlers given to onKeyDown() are dropped, so no key press ever runs
// one.
class FakeShortcuts final : public GlobalShortcuts
{
public:
    bool hasEntry(const QString &name) const override { return entries.contains(name); }
    Status setShortcut(const QString &name, const QKeySequence &keys) override
    {
        entries[name] = keys;
        // The log holds the key sequence but not the name; a test that needs the name looks in
        // entries.
        log() << QStringLiteral("shortcut:") + keys.toString();
        return Status::none;
    }
    void onKeyDown(const QString &, std::function<void()>) override { }
    std::map<QString, QKeySequence> entries;
};

// Only the deferred start is logged; playing, stopping and fading leave no trace.
class FakeMurmel final : public MurmelPlayer
{
public:
    void play() override { }
    void stop() override { }
    void fadeOut(double) override { }
    void startDeferred() override { log() << QStringLiteral("murmel.startDeferred"); }
};

class FakeRouteGuard final : public AudioRouteGuard
{
public:
    void noteTimerTransport(const QString &) override { }
    QString noteUserTransport(bool, const QString &) override { return {}; }
    void forgetPending() override { }
    void start() override { }
};

// What the process start installs: the fakes, and a route guard whose making
// shows when the main view model is set up.
inline void installFakes()
{
    // Marks the point of installation, so a test can see what ran before the fakes were in place.
    log() << QStringLiteral("install");
    AnalyticsAppWiring::setShared(std::make_shared<FakeAnalytics>());
    AppIconPresenter::setShared(std::make_shared<FakeIcons>());
    WhatsNewCoordinator::setShared(std::make_shared<FakeWhatsNew>());
    PerfSampler::setShared(std::make_shared<FakePerf>());
    AnalyticsService::setShared(std::make_shared<FakeAnalyticsService>());
    GlobalShortcuts::setShared(std::make_shared<FakeShortcuts>());
    MurmelPlayer::setShared(Vodoziriru::makeObservable<FakeMurmel>());
    // A factory rather than a shared object: the entry is written each time a guard is made, not
    // when the factory is set here.
    AudioRouteGuard::setFactory([] {
        log() << QStringLiteral("viewModel.made");
        return std::make_unique<FakeRouteGuard>();
    });
}

// A launch environment outside the test harness, booted `uptime` seconds ago,
// whose delayed steps run at once and are noted.
inline AppDelegate::Environment environment(double uptime)
{
    AppDelegate::Environment env;
    env.uptimeSeconds = [uptime] { return uptime; };
    // Answering false sends the launch down its ordinary path although a test is running it.
    env.isRunningUnitTests = [] { return false; };
    // The work runs inside the call, so its own entries follow the "after" entry directly. A delay
    // of 2 seconds is logged as "after 2 s" and costs no time.
    env.performOnMainAfter = [](double seconds, std::function<void()> work) {
        log() << QStringLiteral("after %1 s").arg(seconds);
        work();
    };
    return env;
}

// Leaves a focus session of 25 minutes with 5 minutes done in the running file.
inline void leaveRunningSession()
{
    // The clock is shared with the lambda below, so moving it changes what the stats see. It
    // starts 300 seconds ago, the session begins there, and it then moves 300 seconds forward to
    // about the present.
    auto at = std::make_shared<QDateTime>(QDateTime::currentDateTimeUtc().addSecs(-300));
    Stats::Environment statsEnvironment;
    // The default directory is where the session is left, so it must already point to a test
    // location when this is called.
    statsEnvironment.directory = StatsStore::defaultDirectory();
    statsEnvironment.clock.now = [at] { return *at; };
    Stats previous(statsEnvironment);
    previous.beginSession(SessionType::work, 1500);
    *at = at->addSecs(300);
    // The 300 seconds match the clock's move. The session is not ended afterwards, which is what
    // leaves it running.
    previous.heartbeat(300, true);
    Q_UNUSED(previous.store().io()->sync([] {}))
}

} // namespace LaunchTest
