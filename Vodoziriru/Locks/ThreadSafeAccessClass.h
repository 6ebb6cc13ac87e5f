#pragma once

#include "Vodoziriru/Locks/UnfairLock.h"

#include <expected>
#include <functional>
#include <type_traits>
#include <utility>

namespace Vodoziriru {

namespace ThreadSafeAccessDetail {
template <class R> struct IsExpected : std::false_type
{
};
template <class V, class E> struct IsExpected<std::expected<V, E>> : std::true_type
{
};
} // namespace ThreadSafeAccessDetail

// Locked access to the members of a type that keeps one UnfairLock for its
// whole state. Derive as `class Model : public ThreadSafeAccessClass<Model>` and
// provide `UnfairLock &locker() const`. Members are named by pointers to member.
// Only read(from:), write() and the in-place parts of the others run under the
// lock; the blocks of read(from, block) and map() and the cache getters run
// outside it, so they may use the object's locked operations again.
template <class Self> class ThreadSafeAccessClass
{
public:
    template <class V, class C> V read(V C::*from) const
    {
        return locker().locked([&] { return self().*from; });
    }

    template <class V, class C, class F> decltype(auto) read(V C::*from, F &&block) const
    {
        V copy = read(from);
        return std::invoke(std::forward<F>(block), copy);
    }

    template <class V, class C, class R, class D> R read(V C::*from, R D::*at) const
    {
        return locker().locked([&] { return (self().*from).*at; });
    }

    template <class V, class C, class F> void map(V C::*keyPath, F &&block)
    {
        V copy = read(keyPath);
        V next = std::forward<F>(block)(std::move(copy));
        locker().locked([&] { mutableSelf().*keyPath = std::move(next); });
    }

    template <class V, class C, class F> decltype(auto) write(V C::*keyPath, F &&block)
    {
        return locker().locked(
            [&]() -> decltype(auto) { return std::forward<F>(block)(mutableSelf().*keyPath); });
    }

    // A lazily filled cache kept in a member that has a `dic` map and a `getter`.
    // Values are made outside the lock: two callers missing one key at once both
    // make a value, the later store wins and each returns its own. When the
    // getter returns an expected, only successes are stored.
    template <class L, class C, class K> auto cache(L C::*keyPath, const K &key)
    {
        auto [found, getter] = locker().locked([&] {
            const L &lazy = self().*keyPath;
            const auto it = lazy.dic.find(key);
            using Mapped = typename decltype(lazy.dic)::mapped_type;
            return std::pair { it == lazy.dic.end() ? std::optional<Mapped>()
                                                    : std::optional<Mapped>(it->second),
                lazy.getter };
        });
        using Made = std::invoke_result_t<decltype(getter) &, const K &>;
        if constexpr (ThreadSafeAccessDetail::IsExpected<Made>::value) {
            if (found)
                return Made(std::move(*found));
            Made made = getter(key);
            if (made)
                locker().locked([&] { (mutableSelf().*keyPath).dic.insert_or_assign(key, *made); });
            return made;
        } else {
            if (found)
                return Made(std::move(*found));
            Made made = getter(key);
            locker().locked([&] { (mutableSelf().*keyPath).dic.insert_or_assign(key, made); });
            return made;
        }
    }

private:
    const Self &self() const { return static_cast<const Self &>(*this); }
    Self &mutableSelf() { return static_cast<Self &>(*this); }
    UnfairLock &locker() const { return self().locker(); }
};

} // namespace Vodoziriru
