/*
 * Picks playlist indices by wrapping steps or by a random draw, and derives a strategy from recent
 * commands. Draws read the stored bag but hand the reduced one back, so the cycle advances only
 * when the caller passes it to setShuffleBag. upcomingIndex relies on this to guess without using
 * up the cycle.
 */
#include "LoFiPlayerKit/NavigationEngine.h"

#include <QRandomGenerator>

#include <algorithm>

namespace LoFiPlayerKit {

NavigationEngine::NavigationEngine(int strategyWindow, RandomSource random)
    : m_strategyWindow(strategyWindow)
    , m_random(std::move(random))
{
    Q_ASSERT(strategyWindow >= 1);
}

NavigationEngine::RandomSource NavigationEngine::systemRandom()
{
    return [] { return QRandomGenerator::system()->generate64(); };
}

void NavigationEngine::record(UserAction action)
{
    m_recentActions.push_back(action);
    // One action is added per call, so dropping the oldest one is enough to keep the window. With
    // a window of 3, forward, forward, dice gives forward; another dice leaves forward, dice, dice
    // and gives dice.
    if (m_recentActions.size() > size_t(m_strategyWindow))
        m_recentActions.erase(m_recentActions.begin());
    const auto count = [this](UserAction kind) { return std::ranges::count(m_recentActions, kind); };
    const auto forward = count(UserAction::forward);
    const auto prev = count(UserAction::prev);
    const auto dice = count(UserAction::dice);
    const auto most = std::max({ forward, prev, dice });
    // Dice wins every tie, and forward a tie with prev.
    if (dice == most)
        m_currentStrategy = Strategy::dice;
    else if (forward == most)
        m_currentStrategy = Strategy::forward;
    else
        m_currentStrategy = Strategy::prev;
}

std::optional<int> NavigationEngine::nextIndex(int after, const std::vector<int> &in) const
{
    if (in.empty())
        return std::nullopt;
    const auto found = std::ranges::find(in, after);
    if (found == in.end())
        return in.front();
    // With the pool 2, 5, 9, the step after 5 is 9, and after 9 it wraps to 2.
    return std::next(found) == in.end() ? in.front() : *std::next(found);
}

std::optional<int> NavigationEngine::previousIndex(int before, const std::vector<int> &in) const
{
    if (in.empty())
        return std::nullopt;
    const auto found = std::ranges::find(in, before);
    if (found == in.end() || found == in.begin())
        return in.back();
    return *std::prev(found);
}

std::optional<NavigationEngine::Draw> NavigationEngine::drawFromShuffleBag(
    int current, const std::vector<int> &pool)
{
    if (pool.empty())
        return std::nullopt;
    std::vector<int> bag;
    std::ranges::copy_if(m_shuffleBag, std::back_inserter(bag),
        [&pool](int index) { return std::ranges::find(pool, index) != pool.end(); });
    if (bag.empty())
        bag = pool;
    // The size test keeps at least one entry for the draw. With an empty stored bag, pool 1, 2, 3
    // and current 2, the choice is between 1 and 3; drawing 3 returns the bag holding just 1.
    if (bag.size() > 1) {
        if (const auto playing = std::ranges::find(bag, current); playing != bag.end())
            bag.erase(playing);
    }
    const auto drawn = bag.begin() + qsizetype(uniformPosition(bag.size()));
    // The index is copied out first because the erase invalidates the iterator.
    Draw draw { *drawn, {} };
    bag.erase(drawn);
    draw.bag = std::move(bag);
    return draw;
}

std::optional<int> NavigationEngine::upcomingIndex(int after, const std::vector<int> &in)
{
    switch (m_currentStrategy) {
    case Strategy::forward:
        return nextIndex(after, in);
    case Strategy::prev:
        return previousIndex(after, in);
    case Strategy::dice:
        // The draw's bag is dropped here, so a later real draw may pick a different index.
        if (const auto draw = drawFromShuffleBag(after, in))
            return draw->index;
        return std::nullopt;
    }
    return std::nullopt;
}

// A position below `count` without modulo bias: the high word of a 64-bit
// random value times `count`, drawn again while the low word falls in the
// range that would favour some positions.
size_t NavigationEngine::uniformPosition(size_t count)
{
    const quint64 bound = count;
    unsigned __int128 product = static_cast<unsigned __int128>(m_random()) * bound;
    // The threshold is 2^64 modulo the bound and thus below it, so a low word of at least the
    // bound skips the division. For a count of 3 the threshold is 1, and only a low word of 0 is
    // drawn again.
    if (quint64(product) < bound) {
        const quint64 threshold = (0 - bound) % bound;
        while (quint64(product) < threshold)
            product = static_cast<unsigned __int128>(m_random()) * bound;
    }
    return size_t(product >> 64);
}

} // namespace LoFiPlayerKit
