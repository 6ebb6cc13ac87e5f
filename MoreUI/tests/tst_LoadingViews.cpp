/*
 * Drives the loading gauge, the spinner, the progress wrapper and the interface lock without
 * waiting for real time to animate them. ManualTimers stands in for the timer source and fires on
 * request, while ManualAnimationClock moves the animations by exact amounts, so values halfway
 * through can be compared. The two are separate: a tick picks the gauge's next value, and the
 * clock moves the shown value towards it. The lock test instead sends real mouse clicks through a
 * window.
 */
#include "MoreUI/Controls/LoadingMod.h"
#include "MoreUI/Controls/LoadingView2.h"
#include "MoreUI/Controls/LockedUIView.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QTest>

using namespace MoreUI;

namespace {

// Repeating timers that fire only when the test says so.
class ManualTimers final : public Vodoziriru::TimerSource
{
public:
    // Shared by the list and the timer's handle. An empty function marks a timer that has been
    // stopped, so the entry can stay in the list afterwards.
    struct Entry
    {
        std::function<void()> fire;
    };

    // Records the interval and hands out a handle whose lifetime is the timer's: destroying it
    // stops the firing. The repeat flag is ignored, as a timer fires on every tick while its
    // handle lives.
    std::unique_ptr<Timer> start(std::chrono::nanoseconds interval, bool, std::function<void()> fire) override
    {
        intervals.push_back(interval);
        auto entry = std::make_shared<Entry>(Entry { std::move(fire) });
        entries.push_back(entry);
        return std::make_unique<Handle>(entry);
    }
    int live() const
    {
        return int(std::count_if(entries.begin(), entries.end(), [](const auto &e) { return bool(e->fire); }));
    }
    void tick()
    {
        // Walks a copy because a callback may start another timer, and the push_back would
        // invalidate the iterators. A timer started during a tick therefore waits for the next
        // one.
        for (const auto &entry : std::vector(entries)) {
            if (entry->fire)
                entry->fire();
        }
    }

    std::vector<std::chrono::nanoseconds> intervals;
    std::vector<std::shared_ptr<Entry>> entries;

private:
    class Handle final : public Timer
    {
    public:
        explicit Handle(std::shared_ptr<Entry> entry) : m_entry(std::move(entry)) { }
        ~Handle() override { m_entry->fire = nullptr; }

    private:
        std::shared_ptr<Entry> m_entry;
    };
};

} // namespace

class tst_LoadingViews : public QObject
{
    Q_OBJECT
private slots:
    void nextValue_data();
    void nextValue();
    void gaugeClimbsWhileShownAndWraps();
    void spinnerFadesInOnce();
    void loadingMod_data();
    void loadingMod();
    void lockTakesTheClicks();
};

void tst_LoadingViews::nextValue_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("random");
    QTest::addColumn<double>("next");
    QTest::newRow("smallest step") << 0.0 << 0.0 << 1.0;
    // The rows fit a step of 1 + 24 * random: 0 gives 1 and 0.5 gives 13, so 10 becomes 23.
    QTest::newRow("middle step") << 10.0 << 0.5 << 23.0;
    // 99 + 13 would be 112. The value stops at 100 first, and the step after that goes to 5.
    QTest::newRow("99 is capped at 100") << 99.0 << 0.5 << 100.0;
    QTest::newRow("100 starts again at 5") << 100.0 << 0.5 << 5.0;
    QTest::newRow("beyond 100 as well") << 130.0 << 0.0 << 5.0;
}

void tst_LoadingViews::nextValue()
{
    QFETCH(double, value);
    QFETCH(double, random);
    QFETCH(double, next);
    QCOMPARE(LoadingView2::nextValue(value, random), next);
    // The largest step stays below 25 even when the random number is almost 1.
    QVERIFY(LoadingView2::nextValue(0, 0.999999) < 25);
}

void tst_LoadingViews::gaugeClimbsWhileShownAndWraps()
{
    ManualTimers timers;
    ManualAnimationClock clock;
    // A constant 0.5 makes each step 13, which gives the list of values below.
    LoadingView2 gauge(nullptr, timers, [] { return 0.5; });
    gauge.setAnimationClock(clock);
    QCOMPARE(timers.live(), 0);
    gauge.show();
    QTRY_COMPARE(timers.live(), 1);
    QCOMPARE(timers.intervals.front(), std::chrono::nanoseconds(300'000'000));
    QList<double> values;
    for (int i = 0; i < 9; ++i) {
        timers.tick();
        values << gauge.value();
        // Lets the shown value catch up after a tick, except after the ninth, so that the move
        // from 100 down to 5 can be watched from its start.
        if (i < 8)
            clock.advance(0.3);
    }
    QCOMPARE(values, QList<double>({ 13, 26, 39, 52, 65, 78, 91, 100, 5 }));
    QCOMPARE(gauge.shownValue(), 100.0); // moving down to 5 over 0.3 s
    clock.advance(0.15);
    QVERIFY(gauge.shownValue() < 100 && gauge.shownValue() > 5);
    clock.advance(0.15);
    QCOMPARE(gauge.shownValue(), 5.0);
    gauge.hide();
    QTRY_COMPARE(timers.live(), 0);
}

void tst_LoadingViews::spinnerFadesInOnce()
{
    ManualAnimationClock clock;
    LoadingView spinner;
    // The clock is set before show() because showing starts the fade.
    spinner.setAnimationClock(clock);
    QCOMPARE(spinner.opacity(), 0.0);
    spinner.show();
    clock.advance(0.5);
    QCOMPARE(spinner.opacity(), 0.5);
    clock.advance(0.5);
    QCOMPARE(spinner.opacity(), 1.0);
    spinner.hide();
    spinner.show();
    // Hiding and showing again must not restart the fade, so the opacity is 1 without any advance
    // of the clock.
    QCOMPARE(spinner.opacity(), 1.0);
    LockedUIView lock;
    lock.setAnimationClock(clock);
    lock.show();
    QCOMPARE(lock.plateOpacity(), 0.0);
    clock.advance(1);
    QCOMPARE(lock.plateOpacity(), 0.3);
}

void tst_LoadingViews::loadingMod_data()
{
    QTest::addColumn<bool>("inProgress");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("spinnerSide");
    // The spinner's side is 32 times the scale: 64 for 2 and 16 for 0.5.
    QTest::newRow("idle, scale 2") << false << 2.0 << 64;
    QTest::newRow("in progress, scale 0.5") << true << 0.5 << 16;
}

void tst_LoadingViews::loadingMod()
{
    QFETCH(bool, inProgress);
    QFETCH(double, scale);
    QFETCH(int, spinnerSide);
    ManualAnimationClock clock;
    auto *button = new QPushButton(QStringLiteral("Save"));
    LoadingMod wrapped(button, inProgress, scale);
    wrapped.setAnimationClock(clock);
    wrapped.resize(200, 100);
    wrapped.show();
    // A failed QCOMPARE returns from this lambda alone; the failure is recorded, but the test goes
    // on after the call.
    const auto check = [&] {
        QCOMPARE(button->isEnabled(), !inProgress);
        QCOMPARE(wrapped.spinner()->isVisible(), inProgress);
        QCOMPARE(wrapped.spinner()->size(), QSize(spinnerSide, spinnerSide));
        QCOMPARE(wrapped.blurRadius(), inProgress ? 5.0 : 0.0);
        if (inProgress)
            QCOMPARE(wrapped.spinner()->geometry().center(), wrapped.rect().center());
    };
    check(); // the first state at once
    wrapped.setInProgress(!inProgress);
    // The button changes at once and does not wait for the blur.
    QCOMPARE(button->isEnabled(), inProgress);
    clock.advance(0.5);
    // Halfway is 2.5 in both rows, whether the blur grows from 0 to 5 or shrinks from 5 to 0.
    QCOMPARE(wrapped.blurRadius(), 2.5); // the blur moves linearly over a second
    wrapped.setInProgress(inProgress);
    clock.advance(1);
    check();
}

void tst_LoadingViews::lockTakesTheClicks()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *button = new QPushButton(QStringLiteral("Start"));
    layout->addWidget(button);
    int presses = 0;
    connect(button, &QPushButton::clicked, this, [&] { ++presses; });
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint centre = button->geometry().center();
    // The click goes to the window's handle and not to the button, so Qt looks up the widget under
    // the point. Sent straight to the button it would bypass the lock. This first click proves
    // that the point does hit the button.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, centre);
    QCOMPARE(presses, 1);
    LockedUIView *lock = loadingModLockUi(&window);
    QCOMPARE(lock->geometry(), window.rect());
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, centre);
    QCOMPARE(presses, 1);
    // The lock has to follow the window's size, or a strip of the larger window would stay open to
    // clicks.
    window.resize(300, 150);
    QCOMPARE(lock->geometry(), window.rect());
}

QTEST_MAIN(tst_LoadingViews)
#include "tst_LoadingViews.moc"
