#pragma once

// A focus countdown running for ten seconds, its state entry done, on clocks
// that only the benchmark moves and timers that never fire: the benchmark
// calls tick() itself. Its window counts as hidden unless the benchmark
// says otherwise.

#include "Tavelune/MainWindow/MainWindowVisibility.h"
#include "Tavelune/Stats/Stats.h"
#include "Tavelune/Timer/MainViewModel.h"
#include "Vodoziriru/Timers/Chron.h"

#include "Platform/SystemWakeMonitor.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

namespace Bench {

class StillTimers final : public Tavelune::TimerScheduler
{
public:
    Tavelune::Cancellable subscribe(const Tavelune::TimerPublisher &, std::function<void()>) override
    {
        return nullptr;
    }
};

class StillChron final : public Vodoziriru::Chron
{
public:
    QString schedule(const Vodoziriru::ScheduleType &, Action) override { return QString(); }
    void cancelAll() override { }
};

struct RunningTimer
{
    RunningTimer()
    {
        Tavelune::Stats::Environment statsEnvironment;
        statsEnvironment.directory = folder.path();
        statsEnvironment.clock.now = [this] { return wall; };
        statsEnvironment.clock.sleep = [](std::chrono::microseconds) {};
        stats = std::make_unique<Tavelune::Stats>(statsEnvironment);

        Tavelune::MainViewModel::Environment env;
        env.mediaClock = [this] { return media; };
        env.wallClock = [this] { return wall; };
        env.stats = stats.get();
        env.timers = &timers;
        env.chron = &chron;
        env.wake = &wake;
        env.visibility = &visibility;
        env.sounds.play = [](const QString &, const QString &, float) {};
        env.sounds.playEndSound = [] {};
        env.syncSleep = [](Tavelune::AppState, bool) {};
        vm = std::make_unique<Tavelune::MainViewModel>(env);
        vm->appState = Tavelune::AppState::going;
        for (int i = 0; i < 8; ++i)
            QCoreApplication::processEvents();
        media += 10.0;
        vm->tick();
    }

    // Moves both clocks by `step` seconds of the countdown (back when
    // negative); the wall clock only moves on.
    void move(double step)
    {
        media += step;
        wall = wall.addMSecs(qint64(std::abs(step) * 1000));
    }

    QTemporaryDir folder;
    double media = 1000.0;
    QDateTime wall = QDateTime::currentDateTimeUtc();
    StillTimers timers;
    StillChron chron;
    Platform::SystemWakeMonitor wake { QDBusConnection(QString()), QDBusConnection(QString()) };
    Tavelune::MainWindowVisibility visibility; // hidden until the benchmark shows it
    std::unique_ptr<Tavelune::Stats> stats;
    std::unique_ptr<Tavelune::MainViewModel> vm;
};

} // namespace Bench
