// Painting the main panel while its countdown runs: one repaint of the whole
// assembled panel into an image of its size, and one display tick that moves
// the seconds followed by the repaint it asks for on screen, through two
// figures or a whole minute of them. The second case
// reports the area painted per tick against the digits that change (the
// countdown's seconds and the elapsed seconds): a tick must repaint nothing
// beyond them.

#include "RunningTimer.h"

#include "Tavelune/MainWindow/DisplayPanel.h"
#include "Tavelune/MainWindow/MainTimerView.h"
#include "Tavelune/MainWindow/MainView.h"
#include "Tavelune/MainWindow/SmallTimerView.h"
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Shell/MenuKeyGate.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

namespace {

using namespace Tavelune;

// The union of the areas painted in a window, in its coordinates.
class PaintedArea final : public QObject
{
public:
    QRegion take() { return std::exchange(m_painted, QRegion()); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            m_painted += static_cast<QPaintEvent *>(event)->region().translated(widget->mapTo(widget->window(), QPoint()));
        }
        return false;
    }

private:
    QRegion m_painted;
};

struct Panel
{
    Panel()
        : view(*timer.vm, MainView::Routing { &gate, [] {} },
              DisplayPanel::Sources { &timer.visibility, timer.stats.get(), [this] { return timer.wall; }, [] {} })
    {
        timer.visibility.isVisible = true;
        view.adjustSize();
        view.show();
        settle();
    }

    // The digits a tick of one second changes, in the view's coordinates.
    QRegion secondsDigits() const
    {
        const auto *countdown = view.findChild<MainTimerView *>();
        const auto *elapsed = view.findChild<SmallTimerView *>();
        return QRegion(countdown->secondsRect().toAlignedRect().translated(countdown->mapTo(&view, QPoint())))
            + QRegion(elapsed->secondRect().toAlignedRect().translated(elapsed->mapTo(&view, QPoint())));
    }

    static void settle()
    {
        for (int i = 0; i < 8; ++i)
            QCoreApplication::processEvents();
    }

    Bench::RunningTimer timer;
    MenuKeyGate gate;
    MainView view;
};

Panel &panel()
{
    static auto *fixture = new Panel;
    return *fixture;
}

void BM_PanelFullRepaint(benchmark::State &state)
{
    Panel &p = panel();
    QImage image(p.view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(ThemeManager::shared().palette().background);
        p.view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["width"] = p.view.width();
    state.counters["height"] = p.view.height();
}
BENCHMARK(BM_PanelFullRepaint)->Unit(benchmark::kMillisecond);

qint64 area(const QRegion &region)
{
    qint64 sum = 0;
    for (const QRect &r : region)
        sum += qint64(r.width()) * r.height();
    return sum;
}

void BM_PanelTickRepaint(benchmark::State &state)
{
    Panel &p = panel();
    PaintedArea painted;
    qApp->installEventFilter(&painted);
    const QRegion secondsDigits = p.secondsDigits();
    qint64 paintedArea = 0;
    qint64 outside = 0;
    // The seconds count down through this many figures and start again.
    const int figures = int(state.range(0));
    int shown = 0;
    for (auto _ : state) {
        const bool again = ++shown == figures;
        p.timer.move(again ? 1.0 - figures : 1.0);
        if (again)
            shown = 0;
        p.timer.vm->tick();
        QCoreApplication::processEvents();
        const QRegion region = painted.take();
        paintedArea += area(region);
        outside += area(region.subtracted(secondsDigits));
    }
    qApp->removeEventFilter(&painted);
    const auto perTick = [&](qint64 total) { return benchmark::Counter(double(total) / double(state.iterations())); };
    state.counters["painted px/tick"] = perTick(paintedArea);
    state.counters["outside digits px/tick"] = perTick(outside);
    state.counters["digits px"] = double(area(secondsDigits));
}
BENCHMARK(BM_PanelTickRepaint)->Arg(2)->Arg(60)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    ThemeManager::shared().start();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
