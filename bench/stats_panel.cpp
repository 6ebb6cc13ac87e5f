// The statistics page's cards and ribbon over the shared database of 100,000
// sessions, after the first load and warm-up: a finished session up to the
// published rebuild, selecting another day, switching the project filter,
// each with the paint that follows, and the paint alone at pixel ratios 1 and
// 2; then the whole page (chips, cards, ledger, trends and ribbon) over a copy
// of the database with 20 more projects and 50 more sessions on the selected
// day (62 ledger rows): a data change (a session of that day reassigned), a
// day change and a filter change, each with the page's paint. Each case is timed on the main thread's CPU
// clock (wall time beside it) from the trigger until refresh() returns, the queued rebuild run directly, plus
// the paint; 10 warm-up runs, then 200 measured ones, whose median, 95th percentile and maximum are reported
// in milliseconds. The clock stands at 12:00 UTC of the day after the database's last day.
#include "Platform/UserDefaults.h"
#include "Tavelune/Projects/ProjectsModel.h"
#include "Tavelune/Stats/Stats.h"
#include "Tavelune/StatsPanel/StatsBlockVisibility.h"
#include "Tavelune/StatsPanel/StatsDateHeaderView.h"
#include "Tavelune/StatsPanel/StatsDayRhythmView.h"
#include "Tavelune/StatsPanel/StatsLedgerList.h"
#include "Tavelune/StatsPanel/StatsLedgerView.h"
#include "Tavelune/StatsPanel/StatsPanel.h"
#include "Tavelune/StatsPanel/StatsPanelViewModel.h"
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/StatsPanel/StatsSummaryView.h"
#include "Tavelune/StatsPanel/StatsTrendsView.h"

#include "bench/StatsBenchDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <time.h>

using namespace Tavelune;

namespace {

constexpr int warmUpRuns = 10;
constexpr int measuredRuns = 200;

qint64 threadNanoseconds()
{
    timespec t {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// The median, 95th percentile and maximum of the measured runs.
void report(benchmark::State &state, std::vector<double> v, const char *name)
{
    if (v.empty())
        return;
    std::sort(v.begin(), v.end());
    state.counters[std::string(name) + " median ms"] = v[v.size() / 2];
    state.counters[std::string(name) + " p95 ms"] = v[std::min(v.size() - 1, v.size() * 95 / 100)];
    state.counters[std::string(name) + " max ms"] = v.back();
}

// The page's cards and ribbon as the page stacks them, fed from the model.
struct Cards
{
    QWidget page;
    StatsSummaryView *summary;
    StatsDayRhythmView *rhythm;
    StatsTrendsView *trends;
    StatsDateHeaderView *ribbon;

    explicit Cards(StatsPanelViewModel &vm)
        : summary(new StatsSummaryView)
        , rhythm(new StatsDayRhythmView)
        , trends(new StatsTrendsView(vm.trendPeriodStore()))
        , ribbon(new StatsDateHeaderView(vm))
    {
        auto *column = new QVBoxLayout(&page);
        column->setContentsMargins(13, 8, 13, 8);
        column->setSpacing(8);
        for (QWidget *card : std::initializer_list<QWidget *> { summary, rhythm, trends, ribbon })
            column->addWidget(card);
        page.setFixedWidth(392);
        page.adjustSize();
        page.setAttribute(Qt::WA_DontShowOnScreen);
        page.show();
    }

    // What the page does on a change, then one frame of it.
    void paint(StatsPanelViewModel &vm, qreal ratio, QImage &frame)
    {
        summary->setDaily(vm.day().daily);
        rhythm->setDay(vm.day());
        trends->setPoints(vm.trend());
        trends->setSelectedKey(vm.selectedKey());
        trends->setTodayKey(vm.todayKey());
        if (frame.devicePixelRatio() != ratio || frame.isNull()) {
            frame = QImage(page.size() * ratio, QImage::Format_ARGB32_Premultiplied);
            frame.setDevicePixelRatio(ratio);
        }
        frame.fill(Qt::transparent);
        page.render(&frame, {}, {}, QWidget::DrawChildren);
    }
};

struct Fixture
{
    QTemporaryDir tmp;
    QDateTime now;
    std::unique_ptr<Stats> stats;
    std::unique_ptr<ProjectsModel> projects;
    std::unique_ptr<StatsBlockVisibility> blocks;
    std::unique_ptr<StatsPanelViewModel> vm;
    std::unique_ptr<Cards> cards;
    QImage frame;

    Fixture()
        : now(QDateTime(QDate::currentDate(), QTime(12, 0), Qt::UTC))
    {
        const QString dir = tmp.path() + QStringLiteral("/db");
        {
            auto store = StatsStore::make(dir);
            store->save(StatsBench::generatedDatabase());
            (void)store->io()->sync([] {});
        }
        StatsStore::Clock clock = StatsStore::Clock::system();
        clock.now = [this] { return now; };
        stats = std::make_unique<Stats>(Stats::Environment { dir, clock, {} });
        (void)stats->store().io()->sync([] {});
        projects = std::make_unique<ProjectsModel>(*stats,
            ProjectsModel::Settings { QStringLiteral("last"), std::nullopt, [](auto &) {}, [](auto &) {} });
        Platform::UserDefaults &defaults
            = Platform::UserDefaults::suite(QUuid::createUuid().toString(QUuid::WithoutBraces));
        blocks = std::make_unique<StatsBlockVisibility>(defaults);
        StatsPanelViewModel::Environment env;
        env.stats = stats.get();
        env.projects = projects.get();
        env.blocks = blocks.get();
        env.defaults = &defaults;
        env.now = [this] { return now.toLocalTime(); };
        env.observeDays = false;
        vm = std::make_unique<StatsPanelViewModel>(std::move(env));
        vm->setPageVisible(true);
        settle();
        cards = std::make_unique<Cards>(*vm);
        cards->paint(*vm, 1, frame);
    }

    // Lets the store's writes and the warm-up finish, untimed.
    void settle()
    {
        (void)stats->store().io()->sync([] {});
        do
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        while (vm->isWarming());
        QCoreApplication::processEvents();
    }

    static Fixture &shared();
};

// The database with 20 more projects and 50 more sessions on `day`.
StatsFile pageDatabase(const QDate &day)
{
    StatsFile f = StatsBench::generatedDatabase();
    for (int p = 0; p < 20; ++p) {
        StatsProject project = f.projects.front();
        project.id = QUuid::createUuidV5(QUuid(), QStringLiteral("page project %1").arg(p));
        project.title = QStringLiteral("Page project %1").arg(p);
        project.sortOrder = 20 + p;
        project.archivedAt.reset();
        f.projects.push_back(project);
    }
    const QDateTime dayStart(day, QTime(6, 0), Qt::UTC);
    for (int i = 0; i < 50; ++i) {
        TimerSession s;
        s.id = QUuid::createUuidV5(QUuid(), QStringLiteral("page session %1").arg(i));
        s.type = i % 2 ? SessionType::break_ : SessionType::work;
        s.startedAt = dayStart.addSecs(i * 900 + 7);
        s.plannedDurationSec = s.type == SessionType::work ? 1500 : 300;
        s.activeDurationSec = s.plannedDurationSec + (i % 5) * 90 - 120;
        s.status = i % 9 == 4 ? SessionStatus::cancelled : SessionStatus::completed;
        s.endedAt = s.startedAt.addSecs(*s.activeDurationSec);
        s.lastSeenAt = s.updatedAt = *s.endedAt;
        s.stopReason = SessionStopReason::auto_;
        s.localDateKey = day.toString(Qt::ISODate);
        s.timezone = QStringLiteral("UTC");
        if (i % 3)
            s.projectId = f.projects[size_t(20 + i % 20)].id;
        f.sessions.push_back(s);
    }
    return f.merged(StatsFile {});
}

// The whole statistics page, every block shown, over that database with its
// day of the 50 added sessions selected.
struct PageFixture
{
    QTemporaryDir tmp;
    QDateTime now;
    QString dayKey;
    std::unique_ptr<Stats> stats;
    std::unique_ptr<ProjectsModel> projects;
    std::unique_ptr<StatsBlockVisibility> blocks;
    std::unique_ptr<StatsPanelViewModel> vm;
    std::unique_ptr<StatsPanel> page;
    QImage frame;

    PageFixture()
        : now(QDateTime(QDate::currentDate(), QTime(12, 0), Qt::UTC))
    {
        // The day before the last: the generator's last day is not a full one.
        const QDate day = QDate::currentDate().addDays(-2);
        dayKey = day.toString(Qt::ISODate);
        const QString dir = tmp.path() + QStringLiteral("/db");
        {
            auto store = StatsStore::make(dir);
            store->save(pageDatabase(day));
            (void)store->io()->sync([] {});
        }
        StatsStore::Clock clock = StatsStore::Clock::system();
        clock.now = [this] { return now; };
        stats = std::make_unique<Stats>(Stats::Environment { dir, clock, {} });
        (void)stats->store().io()->sync([] {});
        projects = std::make_unique<ProjectsModel>(*stats,
            ProjectsModel::Settings { QStringLiteral("last"), std::nullopt, [](auto &) {}, [](auto &) {} });
        Platform::UserDefaults &defaults
            = Platform::UserDefaults::suite(QUuid::createUuid().toString(QUuid::WithoutBraces));
        blocks = std::make_unique<StatsBlockVisibility>(defaults);
        for (StatsHideableBlock block : allStatsHideableBlocks)
            blocks->setShown(block, true);
        StatsPanelViewModel::Environment env;
        env.stats = stats.get();
        env.projects = projects.get();
        env.blocks = blocks.get();
        env.defaults = &defaults;
        env.now = [this] { return now.toLocalTime(); };
        env.observeDays = false;
        vm = std::make_unique<StatsPanelViewModel>(std::move(env));
        vm->setPageVisible(true);
        vm->selectDay(dayKey);
        settle();
        page = std::make_unique<StatsPanel>(ThemeManager::shared(), *vm, *blocks, *projects);
        page->setAttribute(Qt::WA_DontShowOnScreen);
        page->resize(392, page->pageHeight());
        page->setShown(true);
        page->show();
        settle();
        paint();
    }

    void settle()
    {
        (void)stats->store().io()->sync([] {});
        do
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        while (vm->isWarming());
        QCoreApplication::processEvents();
    }

    void paint()
    {
        if (frame.isNull()) {
            frame = QImage(page->size(), QImage::Format_ARGB32_Premultiplied);
            frame.setDevicePixelRatio(1);
        }
        frame.fill(Qt::transparent);
        page->render(&frame, {}, {}, QWidget::DrawChildren);
    }

    static PageFixture &shared();
};

// Both fixtures are made on first use and end in main(), before the
// application object: their widgets and the store's queues must not outlive it.
std::unique_ptr<Fixture> cardsFixture;
std::unique_ptr<PageFixture> pageFixture;

Fixture &Fixture::shared()
{
    if (!cardsFixture)
        cardsFixture = std::make_unique<Fixture>();
    return *cardsFixture;
}

PageFixture &PageFixture::shared()
{
    if (!pageFixture)
        pageFixture = std::make_unique<PageFixture>();
    return *pageFixture;
}

// Times `trigger` on the whole page and its paint after it.
template <class Trigger> void measurePage(benchmark::State &state, Trigger trigger)
{
    PageFixture &fx = PageFixture::shared();
    std::vector<double> cpu, wall;
    int run = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const qint64 start = threadNanoseconds();
        trigger(run);
        fx.paint();
        const double ns = double(threadNanoseconds() - start);
        const double wallNs = double(clock.nsecsElapsed());
        state.SetIterationTime(ns / 1e9);
        if (run++ >= warmUpRuns) {
            cpu.push_back(ns / 1e6);
            wall.push_back(wallNs / 1e6);
        }
        state.PauseTiming();
        fx.settle();
        state.ResumeTiming();
    }
    report(state, cpu, "cpu");
    report(state, wall, "wall");
    state.counters["ledger rows"] = double(fx.page->ledger()->list()->rows().size());
}

// Times `trigger` (which ends when refresh() has returned) and the paint that follows.
template <class Prepare, class Trigger>
void measure(benchmark::State &state, Prepare prepare, Trigger trigger, qreal ratio = 1)
{
    Fixture &fx = Fixture::shared();
    std::vector<double> cpu, wall;
    int run = 0;
    for (auto _ : state) {
        prepare(run);
        QElapsedTimer clock;
        clock.start();
        const qint64 start = threadNanoseconds();
        trigger(run);
        fx.cards->paint(*fx.vm, ratio, fx.frame);
        const double ns = double(threadNanoseconds() - start);
        const double wallNs = double(clock.nsecsElapsed());
        state.SetIterationTime(ns / 1e9);
        if (run++ >= warmUpRuns) {
            cpu.push_back(ns / 1e6);
            wall.push_back(wallNs / 1e6);
        }
        state.PauseTiming();
        fx.settle();
        state.ResumeTiming();
    }
    report(state, cpu, "cpu");
    report(state, wall, "wall");
}

void BM_FinishedSession(benchmark::State &state)
{
    Fixture &fx = Fixture::shared();
    measure(
        state,
        [&fx](int) {
            fx.now = fx.now.addSecs(30);
            fx.stats->beginSession(SessionType::work, 1500);
            fx.settle();
            fx.now = fx.now.addSecs(30);
        },
        [&fx](int) {
            fx.stats->finishRunningSession(1500, SessionStopReason::manual);
            fx.vm->markDataChanged(); // what the timer does on the statistics' change
            fx.vm->runScheduledRebuild();
        });
}

void BM_SelectDay(benchmark::State &state)
{
    Fixture &fx = Fixture::shared();
    const QStringList days
        = QStringList(fx.vm->daysWithDataKeys().cbegin(), fx.vm->daysWithDataKeys().cend());
    measure(
        state, [](int) {}, [&fx, days](int run) { fx.vm->selectDay(days[run % days.size()]); });
    fx.vm->selectDay(fx.vm->todayKey());
}

void BM_SwitchFilter(benchmark::State &state)
{
    Fixture &fx = Fixture::shared();
    const QList<StatsProjectChip> chips
        = StatsPanelViewModel::projectChips(fx.projects->projects(), FreeFlowSlot::last());
    measure(
        state, [](int) {},
        [&fx, chips](int run) {
            fx.vm->selectFilter(chips[(run + 1) % chips.size()].filter);
            fx.vm->runScheduledRebuild();
        });
    fx.vm->selectFilter(StatsProjectFilter::all());
    fx.vm->runScheduledRebuild();
}

void BM_Paint(benchmark::State &state)
{
    Fixture &fx = Fixture::shared();
    measure(
        state, [&fx](int) { fx.cards->summary->update(); }, [](int) {}, qreal(state.range(0)));
}

void BM_PageDataChange(benchmark::State &state)
{
    PageFixture &fx = PageFixture::shared();
    const QList<TimerSession> day = fx.vm->day().sessions;
    const QUuid moved = day.at(day.size() / 2).id;
    const QUuid a = fx.projects->activeProjects().at(0).id;
    const QUuid b = fx.projects->activeProjects().at(1).id;
    measurePage(state, [&fx, moved, a, b](int run) {
        fx.projects->moveSession(moved, run % 2 ? a : b); // what the row menu does
        fx.vm->markDataChanged();
        fx.vm->runScheduledRebuild();
    });
}

void BM_PageDayChange(benchmark::State &state)
{
    PageFixture &fx = PageFixture::shared();
    const QString before = QDate::fromString(fx.dayKey, Qt::ISODate).addDays(-1).toString(Qt::ISODate);
    measurePage(state, [&fx, before](int run) { fx.vm->selectDay(run % 2 ? fx.dayKey : before); });
    fx.vm->selectDay(fx.dayKey);
}

void BM_PageFilterChange(benchmark::State &state)
{
    PageFixture &fx = PageFixture::shared();
    const QList<StatsProjectChip> chips
        = StatsPanelViewModel::projectChips(fx.projects->projects(), FreeFlowSlot::last());
    measurePage(state, [&fx, chips](int run) {
        fx.vm->selectFilter(chips[(run + 1) % chips.size()].filter);
        fx.vm->runScheduledRebuild();
    });
    fx.vm->selectFilter(StatsProjectFilter::all());
    fx.vm->runScheduledRebuild();
}

} // namespace

BENCHMARK(BM_FinishedSession)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(warmUpRuns + measuredRuns);
BENCHMARK(BM_SelectDay)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(warmUpRuns + measuredRuns);
BENCHMARK(BM_SwitchFilter)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(warmUpRuns + measuredRuns);
BENCHMARK(BM_Paint)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(warmUpRuns + measuredRuns)
    ->Arg(1)
    ->Arg(2);

BENCHMARK(BM_PageDataChange)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(warmUpRuns + measuredRuns);
BENCHMARK(BM_PageDayChange)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(warmUpRuns + measuredRuns);
BENCHMARK(BM_PageFilterChange)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(warmUpRuns + measuredRuns);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    pageFixture.reset();
    cardsFixture.reset();
    return 0;
}
