// The animated backgrounds at 400x300: one frame of each, painted as its
// window paints it, with the animation time moving a frame further each time;
// and what a background costs the process while its window's frame pacing
// drives it: the processor time of the whole process over a fixed number of
// frames against the wall time they took (goal: under 2 % of one core), and
// over as long a time with the window hidden (goal: no frame, no time). The
// plain case is a window that only fills itself at the same pace: what any
// window's repaints cost, the floor under the backgrounds' figures.
// Run on the X server for the real figures; without one it uses offscreen.

#include "MoreUI/Backgrounds/AuroraClouds.h"
#include "MoreUI/Backgrounds/FluidGradient.h"

#include <QApplication>
#include <QEventLoop>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

using namespace MoreUI;

namespace {

constexpr QSize frameSize(400, 300);
constexpr int pacedFrames = 90;

std::unique_ptr<QWidget> aurora(const AnimationClock &clock)
{
    return std::make_unique<AuroraClouds>(
        60, AuroraTheme::standard(), [] { return true; }, nullptr, clock, 1);
}

std::unique_ptr<QWidget> fluid(const AnimationClock &clock)
{
    const FluidGradientConfig config({ QColor(0, 122, 255), QColor(88, 86, 214), QColor(50, 173, 230) },
        { QColor(255, 45, 85), QColor(255, 204, 0) }, 10, 0.75);
    return std::make_unique<FluidGradient>(config, nullptr, clock, 2);
}

// A window filling itself with one colour, repainted by a pacer as often as the backgrounds.
class Plain final : public QWidget
{
public:
    explicit Plain(const AnimationClock &clock)
        : m_pacer(this, AuroraClouds::frameRate, clock)
    {
        m_pacer.setMoving(true);
    }

    const FramePacer &pacer() const { return m_pacer; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(11, 119, 126));
    }

private:
    FramePacer m_pacer;
};

std::unique_ptr<QWidget> plain(const AnimationClock &clock)
{
    return std::make_unique<Plain>(clock);
}

using Make = std::unique_ptr<QWidget> (*)(const AnimationClock &);

const FramePacer &pacerOf(QWidget &view)
{
    if (auto *clouds = qobject_cast<AuroraClouds *>(&view))
        return clouds->pacer();
    if (auto *gradient = qobject_cast<FluidGradient *>(&view))
        return gradient->pacer();
    return static_cast<Plain &>(view).pacer();
}

double frameRateOf(QWidget &view)
{
    return qobject_cast<FluidGradient *>(&view) ? FluidGradient::frameRate : AuroraClouds::frameRate;
}

double seconds(clockid_t clock)
{
    timespec t {};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Ends `loop` once the view has painted `frames` times.
class PaintCounter final : public QObject
{
public:
    PaintCounter(QEventLoop &loop, int frames)
        : m_loop(loop)
        , m_frames(frames)
    { }

    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && ++paints == m_frames)
            m_loop.quit();
        return false;
    }

private:
    QEventLoop &m_loop;
    int m_frames;
};

std::unique_ptr<QWidget> shown(Make make, const AnimationClock &clock)
{
    std::unique_ptr<QWidget> view = make(clock);
    view->resize(frameSize);
    view->show();
    if (!QTest::qWaitForWindowExposed(view.get()))
        qFatal("the background's window was never exposed");
    return view;
}

void BM_Frame(benchmark::State &state, Make make)
{
    ManualAnimationClock clock;
    const std::unique_ptr<QWidget> view = shown(make, clock);
    const double frame = 1 / frameRateOf(*view);
    for (auto _ : state) {
        clock.advance(frame);
        view->repaint();
    }
}

// Runs the event loop until `frames` paints or `wall` seconds, whichever
// comes first, and reports the process's share of one core. Nothing else
// wakes the loop meanwhile.
void runPaced(benchmark::State &state, QWidget &view, int frames, double wall)
{
    QEventLoop loop;
    PaintCounter counter(loop, frames);
    view.installEventFilter(&counter);
    QTimer::singleShot(int(wall * 1000), &loop, &QEventLoop::quit);
    const double wallStart = seconds(CLOCK_MONOTONIC);
    const double cpuStart = seconds(CLOCK_PROCESS_CPUTIME_ID);
    loop.exec();
    const double wallTime = seconds(CLOCK_MONOTONIC) - wallStart;
    const double cpuTime = seconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
    view.removeEventFilter(&counter);
    state.SetIterationTime(wallTime);
    state.counters["frames"] = counter.paints;
    state.counters["fps"] = counter.paints / wallTime;
    state.counters["cpu_percent"] = 100 * cpuTime / wallTime;
    state.counters["frame_interval_ms"] = pacerOf(view).frameInterval();
}

void BM_Visible(benchmark::State &state, Make make)
{
    const std::unique_ptr<QWidget> view = shown(make, AnimationClock::system());
    for (auto _ : state)
        runPaced(state, *view, pacedFrames, 60);
}

void BM_Hidden(benchmark::State &state, Make make)
{
    const std::unique_ptr<QWidget> view = shown(make, AnimationClock::system());
    view->hide();
    const double wall = pacedFrames / frameRateOf(*view);
    for (auto _ : state) {
        runPaced(state, *view, pacedFrames, wall);
        state.counters["running"] = pacerOf(*view).isRunning();
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_Frame, aurora, aurora)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, fluid, fluid)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Visible, aurora, aurora)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Visible, fluid, fluid)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Visible, plain, plain)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Hidden, aurora, aurora)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Hidden, fluid, fluid)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
