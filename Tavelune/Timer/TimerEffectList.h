#pragma once

#include "Tavelune/Timer/TimerEffect.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>

namespace Tavelune {

// An ordered list of timer effects, held inline. The planners' longest list (entering
// going with every option on) has eleven effects; the capacity leaves room above that,
// so a planner never needs the heap, and a display tick plans without allocating.
class TimerEffectList
{
public:
    static constexpr std::size_t capacity = 16;

    constexpr TimerEffectList() = default;
    constexpr TimerEffectList(std::initializer_list<TimerEffect> effects)
    {
        for (const TimerEffect &e : effects)
            append(e);
    }

    constexpr void append(const TimerEffect &effect)
    {
        Q_ASSERT(m_size < capacity);
        if (m_size < capacity)
            m_items[m_size++] = effect;
    }

    constexpr std::size_t size() const { return m_size; }
    constexpr bool empty() const { return m_size == 0; }
    constexpr const TimerEffect &operator[](std::size_t i) const { return m_items[i]; }
    constexpr const TimerEffect *begin() const { return m_items.data(); }
    constexpr const TimerEffect *end() const { return m_items.data() + m_size; }
    constexpr bool contains(TimerEffect::Kind kind) const
    {
        return std::any_of(begin(), end(), [kind](const TimerEffect &e) { return e.kind == kind; });
    }

    friend constexpr bool operator==(const TimerEffectList &a, const TimerEffectList &b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    std::array<TimerEffect, capacity> m_items {};
    std::size_t m_size = 0;
};

// The effects in order, e.g. "[syncTickRate(going), refreshClock]".
QString describe(const TimerEffectList &effects);

} // namespace Tavelune
