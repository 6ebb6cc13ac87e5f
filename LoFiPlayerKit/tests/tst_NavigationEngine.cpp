/*
 * Checks how the engine picks the next stream: by neighbour in the pool, by the strategy that the
 * latest actions suggest, and by drawing from a shuffle bag. The pool of playable indexes is
 * passed in with each request, while the recent actions and the bag are state of the engine. A
 * draw returns the chosen index together with the remaining bag and leaves the engine unchanged,
 * so the caller has to store that bag before drawing again. Randomness comes from a function
 * passed in, which lets the tests work out the expected index by hand.
 */
#include "LoFiPlayerKit/NavigationEngine.h"

#include <QRandomGenerator64>
#include <QTest>

#include <memory>
#include <set>

using namespace LoFiPlayerKit;
using Action = NavigationEngine::UserAction;
using Strategy = NavigationEngine::Strategy;
using Pool = std::vector<int>;

namespace {

// Hands out the given values in order and counts how many were taken.
struct ScriptedRandom
{
    std::vector<quint64> values;
    // Doubles as the position of the next value, so after a draw it tells how many random numbers
    // were used up.
    size_t taken = 0;

    static NavigationEngine::RandomSource source(const std::shared_ptr<ScriptedRandom> &script)
    {
        // The function shares ownership of the script, so the test can still read the count after
        // handing the source over. at() throws once the values run out, so one draw too many fails
        // the test.
        return [script] { return script->values.at(script->taken++); };
    }
};

NavigationEngine::RandomSource seeded(quint64 seed)
{
    // Copies of a std::function have to continue one sequence and not each restart it, so the
    // generator sits behind a shared pointer. The pointer also lets the lambda, whose captures are
    // const, advance it.
    return [generator = std::make_shared<QRandomGenerator64>(seed)] { return generator->generate64(); };
}

} // namespace

class tst_NavigationEngine : public QObject
{
    Q_OBJECT
private slots:
    void neighbours_data();
    void neighbours();
    void strategy_data();
    void strategy();
    void diceEdges_data();
    void diceEdges();
    void diceCyclesThroughThePool();
    void drawIsUnbiased();
    void upcomingFollowsTheStrategy();
};

void tst_NavigationEngine::neighbours_data()
{
    QTest::addColumn<Pool>("pool");
    QTest::addColumn<int>("current");
    QTest::addColumn<std::optional<int>>("next");
    QTest::addColumn<std::optional<int>>("previous");
    const std::optional<int> none;
    QTest::newRow("empty pool") << Pool {} << 0 << none << none;
    // A single stream is its own neighbour on both sides: wrapping round leads back to it.
    QTest::newRow("alone") << Pool { 4 } << 4 << std::optional(4) << std::optional(4);
    QTest::newRow("middle") << Pool { 2, 5, 7 } << 5 << std::optional(7) << std::optional(2);
    QTest::newRow("last wraps to first") << Pool { 2, 5, 7 } << 7 << std::optional(2) << std::optional(5);
    QTest::newRow("first wraps to last") << Pool { 2, 5, 7 } << 2 << std::optional(5) << std::optional(7);
    // A current index missing from the pool is not placed between its neighbours: for 3 in { 2, 5,
    // 7 } the next is the first entry, 2, and not 5, and the previous is the last entry, 7.
    QTest::newRow("current filtered out") << Pool { 2, 5, 7 } << 3 << std::optional(2) << std::optional(7);
}

void tst_NavigationEngine::neighbours()
{
    QFETCH(Pool, pool);
    QFETCH(int, current);
    QFETCH(std::optional<int>, next);
    QFETCH(std::optional<int>, previous);
    // The engine is const: looking up neighbours leaves its actions and bag alone.
    const NavigationEngine engine;
    QCOMPARE(engine.nextIndex(current, pool), next);
    QCOMPARE(engine.previousIndex(current, pool), previous);
}

void tst_NavigationEngine::strategy_data()
{
    QTest::addColumn<std::vector<Action>>("actions");
    QTest::addColumn<std::vector<Action>>("window");
    QTest::addColumn<Strategy>("strategy");
    using A = std::vector<Action>;
    // Each row lists the actions recorded, the part the engine should still remember, and the
    // strategy that follows from it. With nothing recorded the engine goes forward.
    QTest::newRow("none yet") << A {} << A {} << Strategy::forward;
    QTest::newRow("one prev") << A { Action::prev } << A { Action::prev } << Strategy::prev;
    QTest::newRow("dice wins a three-way tie")
        << A { Action::forward, Action::prev, Action::dice }
        << A { Action::forward, Action::prev, Action::dice } << Strategy::dice;
    // Together with the row above this fixes the order in a tie: dice before forward, forward
    // before prev.
    QTest::newRow("forward wins a tie with prev")
        << A { Action::forward, Action::prev } << A { Action::forward, Action::prev } << Strategy::forward;
    QTest::newRow("dice outvoted") << A { Action::dice, Action::forward, Action::forward }
                                   << A { Action::dice, Action::forward, Action::forward }
                                   << Strategy::forward;
    QTest::newRow("prev majority") << A { Action::prev, Action::prev, Action::dice }
                                   << A { Action::prev, Action::prev, Action::dice } << Strategy::prev;
    // Three actions are remembered. The fourth pushes out the first forward, which leaves one
    // forward against two prevs; with all four counted it would be a tie, and forward would win.
    QTest::newRow("oldest drops out") << A { Action::forward, Action::forward, Action::prev, Action::prev }
                                      << A { Action::forward, Action::prev, Action::prev } << Strategy::prev;
    // The two oldest dice are forgotten, which leaves one of each kind, so dice wins here by the
    // tie rule and not by its three votes in all.
    QTest::newRow("dice ties after a long history")
        << A { Action::dice, Action::dice, Action::prev, Action::forward, Action::dice }
        << A { Action::prev, Action::forward, Action::dice } << Strategy::dice;
}

void tst_NavigationEngine::strategy()
{
    QFETCH(std::vector<Action>, actions);
    QFETCH(std::vector<Action>, window);
    QFETCH(Strategy, strategy);
    NavigationEngine engine;
    for (Action action : actions)
        engine.record(action);
    QVERIFY(engine.recentActions() == window);
    QCOMPARE(engine.currentStrategy(), strategy);
}

void tst_NavigationEngine::diceEdges_data()
{
    QTest::addColumn<Pool>("bag");
    QTest::addColumn<Pool>("pool");
    QTest::addColumn<int>("current");
    QTest::addColumn<quint64>("random");
    QTest::addColumn<std::optional<int>>("drawn");
    QTest::addColumn<Pool>("bagAfter");
    // The two ends of the random range: 0 leads to the first candidate and the highest value to
    // the last one.
    const quint64 low = 0;
    const quint64 high = ~quint64(0);
    // There is no draw in this row, so the bagAfter column is not compared.
    QTest::newRow("empty pool keeps the bag")
        << Pool { 1 } << Pool {} << 0 << low << std::optional<int>() << Pool {};
    // The playing stream may repeat when the pool offers nothing else.
    QTest::newRow("only the playing stream")
        << Pool {} << Pool { 4 } << 4 << low << std::optional(4) << Pool {};
    // The empty bag is refilled with the pool less the playing 0, giving { 1, 2 }. The value 0
    // takes the first of these, 1, and leaves { 2 }.
    QTest::newRow("new cycle leaves out the playing stream")
        << Pool {} << Pool { 0, 1, 2 } << 0 << low << std::optional(1) << Pool { 2 };
    QTest::newRow("new cycle, top of the range")
        << Pool {} << Pool { 0, 1, 2 } << 0 << high << std::optional(2) << Pool { 1 };
    // The bag still holds a playable entry, so it is used up before any refill, even though that
    // entry is the stream now playing.
    QTest::newRow("last one left is the playing stream")
        << Pool { 3 } << Pool { 1, 2, 3 } << 3 << low << std::optional(3) << Pool {};
    // The bag { 1, 2, 3 } loses 1, which the pool no longer has, and does not take in 8 before its
    // next refill. The highest value then picks the last of { 2, 3 }.
    QTest::newRow("gone from the pool: dropped; new in the pool: waits")
        << Pool { 1, 2, 3 } << Pool { 2, 3, 8 } << 0 << high << std::optional(3) << Pool { 2 };
    // 9 is not in the pool, which leaves the bag empty. It is refilled with { 5, 6 } less the
    // playing 5, so 6 is the one candidate.
    QTest::newRow("nothing playable left refills")
        << Pool { 9 } << Pool { 5, 6 } << 5 << low << std::optional(6) << Pool {};
}

void tst_NavigationEngine::diceEdges()
{
    QFETCH(Pool, bag);
    QFETCH(Pool, pool);
    QFETCH(int, current);
    QFETCH(quint64, random);
    QFETCH(std::optional<int>, drawn);
    QFETCH(Pool, bagAfter);
    // This source repeats one value for ever, so a row must not use a value that gets rejected.
    // With three candidates 0 is rejected, as drawIsUnbiased shows, and the draw would never end;
    // the rows with 0 have at most two.
    NavigationEngine engine(3, [random] { return random; });
    engine.setShuffleBag(bag);
    const auto draw = engine.drawFromShuffleBag(current, pool);
    QCOMPARE(draw.has_value(), drawn.has_value());
    if (draw) {
        QCOMPARE(draw->index, *drawn);
        QVERIFY(draw->bag == bagAfter);
    }
    QVERIFY(engine.shuffleBag() == bag); // the caller stores the bag it keeps
}

// The player's dice command: draw, keep the bag, play the drawn stream.
void tst_NavigationEngine::diceCyclesThroughThePool()
{
    const Pool pool { 0, 1, 2, 3, 4, 5 };
    for (quint64 seed : { 1u, 7u, 42u }) {
        NavigationEngine engine(3, seeded(seed));
        int current = 0;
        std::vector<int> played;
        // Four cycles of five: of the six streams, each refill leaves out the one that is playing.
        for (int command = 0; command < 5 * 4; ++command) {
            const auto draw = engine.drawFromShuffleBag(current, pool);
            QVERIFY(draw);
            QVERIFY(draw->index != current);
            // Without storing the bag, each draw would start again from the empty bag and streams
            // could come back within a cycle.
            engine.setShuffleBag(draw->bag);
            current = draw->index;
            played.push_back(current);
        }
        // The first cycle is the pool without the stream playing at its start.
        QCOMPARE(std::set<int>(played.begin(), played.begin() + 5), (std::set<int> { 1, 2, 3, 4, 5 }));
        // So is each later one: five draws, none twice, without the one playing.
        for (size_t start = 5; start < played.size(); start += 5) {
            const std::set<int> cycle(
                played.begin() + qsizetype(start), played.begin() + qsizetype(start) + 5);
            QCOMPARE(cycle.size(), size_t(5));
            // The stream before the cycle's first one was playing when the bag was refilled, so it
            // has to be missing from this cycle.
            QVERIFY(!cycle.contains(played[start - 1]));
        }
    }
}

// For three items a value whose low word lands in the biased range is drawn
// again, and the position comes from the high word.
void tst_NavigationEngine::drawIsUnbiased()
{
    // For three items the value is multiplied by 3. 0 gives a low word of 0, below the limit of
    // 2^64 mod 3 = 1, and is rejected. 2^63 gives one and a half times 2^64: the high word is 1,
    // the second position, and the low word of 2^63 is accepted.
    auto script = std::make_shared<ScriptedRandom>(ScriptedRandom { { 0, quint64(1) << 63 } });
    NavigationEngine engine(3, ScriptedRandom::source(script));
    // 99 is not in the pool, so no candidate is left out as the playing one and all three remain.
    const auto draw = engine.drawFromShuffleBag(99, { 10, 11, 12 });
    QVERIFY(draw);
    QCOMPARE(draw->index, 11);
    QVERIFY(draw->bag == (Pool { 10, 12 }));
    QCOMPARE(script->taken, size_t(2));
}

void tst_NavigationEngine::upcomingFollowsTheStrategy()
{
    const Pool pool { 2, 5, 7 };
    NavigationEngine engine(3, [] { return quint64(0); });
    QCOMPARE(engine.upcomingIndex(5, pool), std::optional(7));
    engine.record(Action::prev);
    QCOMPARE(engine.upcomingIndex(5, pool), std::optional(2));
    engine.record(Action::dice);
    // The engine now remembers prev, dice, dice, so dice has the majority.
    engine.record(Action::dice);
    engine.setShuffleBag({ 7, 5 });
    QCOMPARE(engine.upcomingIndex(5, pool), std::optional(7));
    // Asking what comes next takes nothing out of the bag, so the question can be repeated without
    // using up streams.
    QVERIFY(engine.shuffleBag() == (Pool { 7, 5 }));
    QCOMPARE(engine.upcomingIndex(5, {}), std::optional<int>());
}

// No application object is needed, as nothing here waits for events.
QTEST_APPLESS_MAIN(tst_NavigationEngine)
#include "tst_NavigationEngine.moc"
