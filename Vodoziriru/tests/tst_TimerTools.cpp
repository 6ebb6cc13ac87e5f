/*
 * Tests the stopwatch, the timer call and the timer publisher, mostly on time that the tests move
 * themselves. The stopwatch reads a lambda over a local variable, and timers come from a fake
 * source whose entries run when a test calls tick(). The source's list and the handle given to the
 * code under test share each entry, so a test can still inspect an entry after its timer is
 * destroyed. One test uses the system timers instead and waits on the event loop.
 */
#include "Vodoziriru/Timers/AutoconnectTimerPublisher.h"
#include "Vodoziriru/Timers/Stopwatch.h"
#include "Vodoziriru/Timers/TimerCall.h"

#include <QTest>

using namespace Vodoziriru;

namespace {

// Timers that fire only when the test fires them.
class ManualTimerSource final : public TimerSource
{
public:
    struct Entry
    {
        std::chrono::nanoseconds interval;
        bool repeats;
        std::function<void()> fire;
        bool alive = true;
    };

    // The returned handle stands for the running timer: destroying it marks the entry dead. The
    // entry stays in the list, so entries.front() is the first timer ever started, whether or not
    // it still runs.
    std::unique_ptr<Timer> start(
        std::chrono::nanoseconds interval, bool repeats, std::function<void()> fire) override
    {
        auto entry = std::make_shared<Entry>(Entry { interval, repeats, std::move(fire) });
        entries.push_back(entry);
        return std::make_unique<Handle>(entry);
    }

    int live() const
    {
        return int(std::count_if(entries.begin(), entries.end(), [](const auto &e) { return e->alive; }));
    }
    // Fires every live timer once.
    void tick()
    {
        // Walks a copy because a callback may start a timer, and appending to entries could
        // invalidate the iterators. A timer started during a tick first fires on the next one.
        for (const auto &entry : std::vector(entries)) {
            if (!entry->alive)
                continue;
            // A one-shot entry is already dead when its callback runs, so live() no longer counts
            // it there.
            entry->alive = entry->repeats;
            // The callback may destroy its own handle, which clears entry->fire. This copy keeps
            // the function and its captures alive until the call returns.
            const auto fire = entry->fire;
            fire();
        }
    }

    std::vector<std::shared_ptr<Entry>> entries;

private:
    class Handle final : public Timer
    {
    public:
        explicit Handle(std::shared_ptr<Entry> entry)
            : m_entry(std::move(entry))
        { }
        ~Handle() override
        {
            m_entry->alive = false;
            // The source's list still holds the entry, so without this the captured objects would
            // live as long as the source.
            m_entry->fire = nullptr;
        }

    private:
        std::shared_ptr<Entry> m_entry;
    };
};

} // namespace

class tst_TimerTools : public QObject
{
    Q_OBJECT
private slots:
    void stopwatchStates();
    void stopwatchPrints();
    void timerCallKinds_data();
    void timerCallKinds();
    void timerCallOnTheSystemTimers();
    void timerPublisherRunsWhileSubscribed();
};

void tst_TimerTools::stopwatchStates()
{
    double now = 100;
    Stopwatch watch([&] { return now; });
    QCOMPARE(watch.elapsedS(), 0.0);
    watch.stop();
    QCOMPARE(watch.elapsedS(), 0.0);

    watch.start();
    now = 101.5;
    QCOMPARE(watch.elapsedS(), 1.5);
    QCOMPARE(watch.elapsedMs(), 1500.0);
    watch.start(); // keeps the first start
    now = 102;
    watch.stop();
    now = 110;
    // The clock has moved on to 110, but the stopped watch stays at 102 - 100 = 2.
    QCOMPARE(watch.elapsedS(), 2.0);
    watch.start(); // counts from the first start, the stopped time included
    QCOMPARE(watch.elapsedS(), 10.0);
    // Moves the start to 110, which is why the watch reads 1 at 111.
    QCOMPARE(watch.restart().elapsedS(), 0.0);
    now = 111;
    QCOMPARE(watch.elapsedS(), 1.0);
    watch.reset();
    QCOMPARE(watch.elapsedS(), 0.0);
    QVERIFY(!watch.isGoing());
    QVERIFY(Stopwatch::absoluteTime() > 8e8); // seconds since 2001
}

void tst_TimerTools::stopwatchPrints()
{
#ifdef NDEBUG
    QSKIP("release builds print nothing");
#else
    double now = 0;
    Stopwatch watch([&] { return now; });
    watch.start();
    now = 1.25;
    watch.stop();
    // The expectation has to be set before the print; QTest fails the test if the message never
    // arrives.
    QTest::ignoreMessage(QtDebugMsg, "load: 1250 ms");
    watch.printMs(QStringLiteral("load"));
    QTest::ignoreMessage(QtDebugMsg, "1250 ms");
    watch.printMs();
    QTest::ignoreMessage(QtDebugMsg, "1.25 sec");
    watch.printS();
#endif
}

void tst_TimerTools::timerCallKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("actions");
    // Whether the call object still exists after the ticks, read through a weak pointer.
    QTest::addColumn<bool>("valid");
    QTest::newRow("continious") << int(TimerCallType::Kind::continious) << 3 << 3 << true;
    QTest::newRow("one time") << int(TimerCallType::Kind::oneTime) << 3 << 1 << false;
    // No action runs at all, because the condition is tested before the action of the same tick.
    QTest::newRow("stop test true at once") << int(TimerCallType::Kind::stopCondition) << 3 << 0 << false;
}

void tst_TimerTools::timerCallKinds()
{
    QFETCH(int, kind);
    QFETCH(int, ticks);
    QFETCH(int, actions);
    QFETCH(bool, valid);
    ManualTimerSource source;
    int ran = 0;
    std::weak_ptr<TimerCall> weak;
    {
        const auto type = kind == int(TimerCallType::Kind::continious) ? TimerCallType::continious(0.5)
            : kind == int(TimerCallType::Kind::oneTime)
            ? TimerCallType::oneTime(0.5)
            : TimerCallType::stopCondition(0.5, [] { return true; });
        // Only a weak pointer is kept, so the returned owner is gone after this statement and the
        // call survives only through its timer.
        weak = TimerCall::create(
            type, [] { return false; }, [&] { ++ran; }, source);
    }
    QCOMPARE(source.entries.front()->interval, std::chrono::nanoseconds(500'000'000));
    // The running timer keeps the call alive without a client holding it.
    for (int i = 0; i < ticks; ++i)
        source.tick();
    QCOMPARE(ran, actions);
    QCOMPARE(!weak.expired(), valid);
    if (const auto call = weak.lock()) {
        call->invalidate();
        // A second invalidation must do no harm, and the tick after it must not run the action
        // again.
        call->invalidate();
        source.tick();
        QCOMPARE(ran, actions);
    }
    // In the continious row the local pointer above was the last owner, since invalidating ended
    // the timer's hold on the call.
    QVERIFY(weak.expired());
}

void tst_TimerTools::timerCallOnTheSystemTimers()
{
    int ran = 0;
    const auto call = TimerCall::create(TimerCallType::oneTime(0.01), {}, [&] { ++ran; });
    QTRY_COMPARE(ran, 1);
    QVERIFY(!call->isValid());

    int stops = 0;
    // The condition holds on its third test, so the action runs after the first two and takes ran
    // from 1 to 3.
    const auto repeating = TimerCall::create(
        TimerCallType::stopCondition(0.001, [&] { return ++stops == 3; }), {}, [&] { ++ran; });
    QTRY_VERIFY(!repeating->isValid());
    QCOMPARE(ran, 3);
}

void tst_TimerTools::timerPublisherRunsWhileSubscribed()
{
    ManualTimerSource source;
    const QDateTime at(QDate(2026, 12, 16), QTime(8, 0));
    const auto publisher = TimerPublisher(0.25, source, [&] { return at; });
    // Creating the publisher starts no timer; the first subscription does, and the second shares
    // it.
    QCOMPARE(source.live(), 0);

    QList<QDateTime> first;
    QList<QDateTime> second;
    auto a = publisher->sink([&](const QDateTime &date) { first.append(date); });
    auto b = publisher->sink([&](const QDateTime &date) { second.append(date); });
    QCOMPARE(source.live(), 1);
    QCOMPARE(source.entries.front()->interval, std::chrono::nanoseconds(250'000'000));
    source.tick();
    QCOMPARE(first, QList<QDateTime> { at });
    QCOMPARE(second, QList<QDateTime> { at });

    // Dropping the subscription ends it, so the next tick reaches only the second subscriber.
    a.reset();
    source.tick();
    QCOMPARE(first.size(), 1);
    QCOMPARE(second.size(), 2);
    b->cancel();
    QCOMPARE(source.live(), 0);

    auto c = publisher->sink([](const QDateTime &) {});
    QCOMPARE(source.live(), 1);
    // Stops the timer although c is still subscribed; a later subscription starts a new one.
    publisher->stopTimerPublisher();
    QCOMPARE(source.live(), 0);
    QVERIFY(!publisher->isConnected());
    auto d = publisher->sink([](const QDateTime &) {});
    QCOMPARE(source.live(), 1);
}

QTEST_GUILESS_MAIN(tst_TimerTools)
#include "tst_TimerTools.moc"
