#pragma once

#include "Tavelune/Projects/tests/ProjectsTestModel.h"
#include "Tavelune/StatsPanel/StatsBlockVisibility.h"
#include "Tavelune/StatsPanel/StatsPanelViewModel.h"

#include "Platform/UserDefaults.h"

#include <QTest>

#include <ctime>

// A statistics page view model over a seeded statistics model, its own
// user-defaults suite and the statistics model's settable clock. Warm-up
// passes are held until runWarmUps(); nothing listens for day changes, so the
// tests call checkDayRollover() where the observers would.
struct StatsPanelRig
{
    ProjectsTestModel data;
    Platform::UserDefaults &defaults
        = Platform::UserDefaults::suite(QUuid::createUuid().toString(QUuid::WithoutBraces));
    std::unique_ptr<Tavelune::StatsBlockVisibility> blocks;
    std::vector<std::function<void()>> passes;
    std::unique_ptr<Tavelune::StatsPanelViewModel> model;

    explicit StatsPanelRig(const Tavelune::StatsFile &seed = {}, const char *now = "2024-03-05T10:00:00Z")
        : data(seed)
    {
        data.clock.set(StatsFixtures::utc(now));
    }

    Tavelune::StatsPanelViewModel &make()
    {
        if (!blocks)
            blocks = std::make_unique<Tavelune::StatsBlockVisibility>(defaults);
        Tavelune::StatsPanelViewModel::Environment env;
        env.stats = data.stats.get();
        env.projects = data.model.get();
        env.blocks = blocks.get();
        env.defaults = &defaults;
        env.now = [time = data.clock.time] { return time->toLocalTime(); };
        env.background = [this](std::function<void()> work) { passes.push_back(std::move(work)); };
        env.observeDays = false;
        model = std::make_unique<Tavelune::StatsPanelViewModel>(std::move(env));
        return *model;
    }

    // Runs the held passes here and delivers their results; a pass that the
    // delivery starts is held again.
    void runWarmUps()
    {
        auto held = std::move(passes);
        passes.clear();
        for (auto &work : held)
            work();
        QTRY_VERIFY(!model->isWarming() || !passes.empty());
    }

    void setNow(const char *iso) { data.clock.set(StatsFixtures::utc(iso)); }
};

inline void setZone(const char *zone)
{
    qputenv("TZ", zone);
    tzset();
}

// A finished session of one day; the key follows the zone in force.
inline Tavelune::TimerSession sessionAt(int n, const char *startedAt,
    std::optional<QUuid> project = std::nullopt, Tavelune::SessionType type = Tavelune::SessionType::work)
{
    Tavelune::TimerSession s = StatsFixtures::session(n, startedAt);
    s.localDateKey = Tavelune::StatsCalendar::dayKey(s.startedAt);
    s.projectId = project;
    s.type = type;
    return s;
}
