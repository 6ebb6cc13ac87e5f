#pragma once

#include <QtGlobal>

#include <functional>
#include <optional>
#include <vector>

namespace LoFiPlayerKit {

// Chooses the stream the user steps to, by index into the playlist, from a pool
// of playable indices in playlist order (all streams, or only the favourites).
// Forward and back wrap around the pool; the dice draws from a shuffle bag so
// each stream of the pool comes up once per cycle. The last few commands give
// the direction the user travels, used only to guess the upcoming stream.
// Keeps no streams and stores nothing. Main thread.
class NavigationEngine final
{
public:
    enum class UserAction { forward, prev, dice };
    enum class Strategy { forward, prev, dice };

    // A dice draw: the index drawn and the bag left after it.
    struct Draw
    {
        int index = 0;
        std::vector<int> bag;

        bool operator==(const Draw &) const = default;
    };

    // Uniformly distributed 64-bit values.
    using RandomSource = std::function<quint64()>;

    // `strategyWindow` (at least 1) is the number of recent commands that decide the strategy.
    explicit NavigationEngine(int strategyWindow = 3, RandomSource random = systemRandom());

    Strategy currentStrategy() const { return m_currentStrategy; }
    // Oldest first; never longer than the window.
    const std::vector<UserAction> &recentActions() const { return m_recentActions; }
    // What the dice has not drawn yet in this cycle. The engine never stores a
    // draw's bag itself: the player keeps the one it used, and empties it when
    // the list or the filter changes so the next draw starts a fresh cycle.
    const std::vector<int> &shuffleBag() const { return m_shuffleBag; }
    void setShuffleBag(std::vector<int> bag) { m_shuffleBag = std::move(bag); }
    int strategyWindow() const { return m_strategyWindow; }

    void record(UserAction action);

    // The pool element after `after` (the first one when `after` is not in the pool).
    std::optional<int> nextIndex(int after, const std::vector<int> &in) const;
    // The pool element before `before` (the last one when `before` is not in the pool).
    std::optional<int> previousIndex(int before, const std::vector<int> &in) const;
    // A random index of the bag's playable part, refilled from the whole pool
    // when nothing playable is left; `current` is left out unless it is all that is left.
    std::optional<Draw> drawFromShuffleBag(int current, const std::vector<int> &pool);
    // Where the user is expected to go next; a dice guess is a draw of its own.
    std::optional<int> upcomingIndex(int after, const std::vector<int> &in);

    // The operating system's random source.
    static RandomSource systemRandom();

private:
    size_t uniformPosition(size_t count);

    Strategy m_currentStrategy = Strategy::forward;
    std::vector<UserAction> m_recentActions;
    std::vector<int> m_shuffleBag;
    int m_strategyWindow;
    RandomSource m_random;
};

} // namespace LoFiPlayerKit
