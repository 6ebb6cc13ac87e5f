/*
 * Rig ties the fakes together: its constructor installs the shared ones, makeViewModel() hands
 * over the others through MainViewModel::Environment, and its destructor uninstalls the shared
 * ones. A test moves the clock and fires timers through tickAfter(), whose callbacks run before it
 * returns, then calls settle() for work left on the main queue. The fakes count or list the calls
 * they get, and the test compares those records with what it expects. Because the shared fakes are
 * set through static functions, two Rigs alive at once would replace each other's.
 */
#pragma once

// A main view model on hand-driven clocks and timers, with recording stand-ins
// for the windows, panels and services it drives and a statistics model in a
// temporary folder.

#include "Tavelune/MainWindow/AppIconPresenter.h"
#include "Tavelune/Stats/Stats.h"
#include "Tavelune/Timer/ConfigFile.h"
#include "Tavelune/Timer/MainViewModel.h"
#include "Tavelune/Shell/AppDelegate.h"
#include "Vodoziriru/Timers/Chron.h"
#include "Tavelune/MainWindow/MainWindowModeController.h"
#include "Tavelune/MainWindow/MainWindowVisibility.h"
#include "Tavelune/Timer/Ports/ReviewPromptService.h"
#include "Tavelune/Timer/Ports/StatsPanelViewModelPort.h"

#include "Platform/SystemWakeMonitor.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace TimerTest {

using namespace Tavelune;

// Both clocks of the countdown, moved together by advance().
struct Clock
{
    double media = 5000.0;
    // Fixed, so that results do not depend on the day the tests run.
    QDateTime wall = QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::LocalTime);

    void advance(double seconds)
    {
        media += seconds;
        // Rounded to whole milliseconds, the finest step QDateTime keeps: advance(0.0004) moves
        // media but leaves wall where it was.
        wall = wall.addMSecs(qint64(std::llround(seconds * 1000.0)));
    }
};

class FakeTimers final : public TimerScheduler
{
public:
    struct Entry
    {
        TimerPublisher publisher;
        std::function<void()> onFire;
        bool live = true;
    };

    Cancellable subscribe(const TimerPublisher &publisher, std::function<void()> onFire) override
    {
        auto entry = std::make_shared<Entry>(Entry { publisher, std::move(onFire) });
        entries.push_back(entry);
        // A null pointer with a deleter: the deleter still runs when the last copy of the handle
        // goes away. It only marks the entry as ended, and the entry stays in the list, so a test
        // can still inspect cancelled subscriptions.
        return std::shared_ptr<void>(nullptr, [entry](void *) { entry->live = false; });
    }

    std::vector<std::shared_ptr<Entry>> live(double every) const
    {
        std::vector<std::shared_ptr<Entry>> found;
        for (const auto &entry : entries) {
            // Periods are compared exactly, so pass the same double the publisher was made with;
            // 0.1 + 0.2 would not find a timer of 0.3.
            if (entry->live && entry->publisher.every == every)
                found.push_back(entry);
        }
        return found;
    }

    // Fires every live timer of that period once; false when there is none.
    bool fire(double every)
    {
        // The round is fixed before the first callback runs, so callbacks may subscribe or cancel
        // without disturbing the loop. A timer subscribed during the round waits for the next
        // fire().
        const auto found = live(every);
        for (const auto &entry : found)
            entry->onFire();
        return !found.empty();
    }

    std::vector<std::shared_ptr<Entry>> entries;
};

class FakeChron final : public Vodoziriru::Chron
{
public:
    QString schedule(const Vodoziriru::ScheduleType &, Action action) override
    {
        // Kept without being run: the test calls an action itself when its time should have come.
        actions.push_back(std::move(action));
        // The identifier is the count after adding, so the first is "1", and numbering starts over
        // after cancelAll().
        return QString::number(actions.size());
    }
    void cancelAll() override { actions.clear(); }

    std::vector<std::function<void()>> actions;
};

class FakeIcons final : public AppIconPresenter
{
public:
    void start() override { setIsStarted(true); }
    void refresh() override { ++refreshes; }
    int refreshes = 0;
};

class FakeStatsPanel final : public StatsPanelViewModelPort
{
public:
    void refreshLiveSession() override { ++liveRefreshes; }
    void scheduleRebuild() override { ++rebuilds; }
    int liveRefreshes = 0;
    int rebuilds = 0;
};

class FakeReview final : public ReviewPromptService
{
public:
    void recordFinishedSession(int todayCount, double durationSec) override
    {
        finished.push_back({ todayCount, durationSec });
    }
    int streak() { return int(defaults().integer(QString::fromLatin1(consecutiveCleanSessionsKey))); }

    std::vector<std::pair<int, double>> finished;
};

class FakeModes final : public MainWindowModeController
{
public:
    void applyToMainWindow() override { ++applied; }
    int applied = 0;
};

class FakeWindowController final : public MainWindowController
{
public:
    using MainWindowController::MainWindowController;
    void hideMainWindow() override
    {
        ++hides;
        // Updates the shown state as well as the counter, so code that asks the controller
        // afterwards finds the window hidden.
        setAppShown(false);
    }
    void surfaceForAlarm(const QString &reason) override { surfaced << reason; }

    int hides = 0;
    QStringList surfaced;
};

class FakeDelegate final : public AppDelegate
{
public:
    MainWindowController &mainWindowController() override { return controller; }
    void showMainPanel(bool show) override
    {
        controller.setAppShown(show);
        // Only showing clears the mark; hiding leaves it set.
        if (show)
            controller.setHiddenOnTimerStart(false);
        // Counts calls in both directions, hiding included.
        ++panelShows;
    }
    void showNotificationPanel() override { ++notificationPanels; }

    FakeWindowController controller { *this };
    int panelShows = 0;
    int notificationPanels = 0;
};

// Everything a view model under test runs on. Make the view model with
// makeViewModel() after changing the settings it starts from.
struct Rig
{
    Rig()
    {
        // Comes first, so that standard paths looked up from here on lead to the test locations.
        QStandardPaths::setTestModeEnabled(true);
        // Puts the defaults back, so settings stored by an earlier test do not carry over.
        ConfigFile::setStored(ConfigFile());
        Stats::Environment statsEnvironment;
        statsEnvironment.directory = folder.path();
        statsEnvironment.clock.now = [this] { return clock.wall.toUTC(); };
        // Returns at once, so waits in the statistics code take no test time.
        statsEnvironment.clock.sleep = [](std::chrono::microseconds) {};
        stats = std::make_unique<Stats>(statsEnvironment);
        AppIconPresenter::setShared(icons);
        StatsPanelViewModelPort::setShared(statsPanel);
        ReviewPromptService::setShared(review);
        MainWindowModeController::setShared(modes);
        // A plain pointer to a member of this Rig, which is why the destructor has to clear it
        // before the delegate is destroyed.
        AppDelegate::setShared(&delegate);
        // Starts the streak above zero, so a test can tell a streak that was reset from one that
        // was never touched.
        review->defaults().setInteger(
            QString::fromLatin1(ReviewPromptService::consecutiveCleanSessionsKey), 7);
    }

    ~Rig()
    {
        // The view model goes first, while the shared fakes it may still call are installed.
        vm.reset();
        AppDelegate::setShared(nullptr);
        AppIconPresenter::setShared(nullptr);
        StatsPanelViewModelPort::setShared(nullptr);
        ReviewPromptService::setShared(nullptr);
        MainWindowModeController::setShared(nullptr);
    }

    MainViewModel &makeViewModel()
    {
        MainViewModel::Environment env;
        env.mediaClock = [this] { return clock.media; };
        env.wallClock = [this] { return clock.wall; };
        env.stats = stats.get();
        env.timers = &timers;
        env.chron = &chron;
        env.wake = &wake;
        env.visibility = &visibility;
        // With realSounds set, the environment keeps its own playback functions and the sounds
        // list stays empty; otherwise each request is noted as "name.ext" or "end".
        if (!realSounds) {
            env.sounds.play
                = [this](const QString &name, const QString &ext, float) { sounds << name + "." + ext; };
            env.sounds.playEndSound = [this] { sounds << QStringLiteral("end"); };
        }
        // Notes the state alone; the second argument is ignored.
        env.syncSleep = [this](AppState state, bool) { sleepStates.push_back(state); };
        // On a second call the new view model is built before the old one is destroyed, and
        // references returned earlier become invalid.
        vm = std::make_unique<MainViewModel>(env);
        return *vm;
    }

    // Lets every piece of work already queued on the main queue run, and what it queues in turn.
    static void settle()
    {
        // Several passes, since work run in one can queue more for the next; the fixed number
        // keeps a task that requeues itself from hanging the test.
        for (int i = 0; i < 8; ++i)
            QCoreApplication::processEvents();
    }

    // Moves the clocks and delivers one display tick of the current refresher.
    void tickAfter(double seconds)
    {
        clock.advance(seconds);
        // Guards the dereference below. A failed QVERIFY returns from this function only, so the
        // calling test runs on.
        QVERIFY(vm->displayTickPeriod().has_value());
        QVERIFY(timers.fire(*vm->displayTickPeriod()));
    }

    QTemporaryDir folder;
    // Declared before stats and vm, whose callbacks read it: members are destroyed in reverse
    // order, so it outlives both.
    Clock clock;
    FakeTimers timers;
    FakeChron chron;
    Platform::SystemWakeMonitor wake { QDBusConnection(QString()), QDBusConnection(QString()) };
    MainWindowVisibility visibility;
    std::unique_ptr<Stats> stats;
    std::shared_ptr<FakeIcons> icons = std::make_shared<FakeIcons>();
    std::shared_ptr<FakeStatsPanel> statsPanel = std::make_shared<FakeStatsPanel>();
    std::shared_ptr<FakeReview> review = std::make_shared<FakeReview>();
    std::shared_ptr<FakeModes> modes = std::make_shared<FakeModes>();
    FakeDelegate delegate;
    QStringList sounds; // what the view model asked to play, unless
    bool realSounds = false; // it plays them through the program's own player
    std::vector<AppState> sleepStates;
    std::unique_ptr<MainViewModel> vm;
};

// Expected lap dots, numbered in order.
inline std::vector<Pomodoro> row(std::initializer_list<std::pair<PomodoroState, int>> dots)
{
    // Its size before each addition supplies the dot's number, so numbering starts at 0.
    std::vector<Pomodoro> result;
    for (const auto &[state, lap] : dots)
        result.push_back({ int(result.size()), state, lap });
    return result;
}

} // namespace TimerTest
