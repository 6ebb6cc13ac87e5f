#pragma once

#include "Vodoziriru/Locks/UnfairLock.h"

#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <utility>

namespace Vodoziriru {

namespace LockedVarDetail {
template <class T>
concept Dictionary = requires
{
    typename T::key_type;
    typename T::mapped_type;
};
template <class T>
concept Set = requires
{
    typename T::key_type;
}
&&!Dictionary<T> && std::same_as<typename T::key_type, typename T::value_type>;
template <class T>
concept Array = !Dictionary<T> && !Set<T> && requires(T & t, std::size_t i)
{
    typename T::value_type;
    t.size();
    t[i];
};
template <class T> struct ElementOf
{
    using type = typename T::value_type;
};
template <Dictionary T> struct ElementOf<T>
{
    using type = typename T::mapped_type;
};
} // namespace LockedVarDetail

// A value paired with its own lock, reachable only through operations that
// hold the lock for one short step. Copies share the lock and copy the value.
// Blocks given to the in-place operations run with the lock held: they must be
// short and must not touch the same LockedVar again.
template <class T> class LockedVar
{
public:
    explicit LockedVar(T value = T())
        : m_locker(std::make_shared<UnfairLock>())
        , m_variable(std::move(value))
    { }

    const std::shared_ptr<UnfairLock> &locker() const { return m_locker; }

    template <class F> decltype(auto) access(F &&block)
    {
        return m_locker->locked([&]() -> decltype(auto) { return std::forward<F>(block)(m_variable); });
    }

    T read() const
    {
        return m_locker->locked([&] { return m_variable; });
    }

    template <class F>
    requires std::invocable<F, const T &>
    decltype(auto) read(F &&block) const
    {
        return m_locker->locked(
            [&]() -> decltype(auto) { return std::forward<F>(block)(std::as_const(m_variable)); });
    }

    // The member of the value named by a pointer to member.
    template <class R, class C>
    requires std::derived_from<T, C> R read(R C::*member)
    const
    {
        return m_locker->locked([&] { return m_variable.*member; });
    }

    // A copy taken without the lock: for a value nobody else can be writing.
    T wrapped() const { return m_variable; }

    void write(T value)
    {
        m_locker->locked([&] { m_variable = std::move(value); });
    }

    // Keyed and positional element access: reading gives the element or nothing,
    // assigning stores it (nothing removes a dictionary entry; array positions
    // outside the indices and empty values change nothing).
    template <class Key> class Element
    {
    public:
        using Value = typename LockedVarDetail::ElementOf<T>::type;

        std::optional<Value> value() const { return m_owner.get(m_key); }
        operator std::optional<Value>() const { return value(); }
        Element &operator=(std::optional<Value> v)
        {
            m_owner.set(m_key, std::move(v));
            return *this;
        }

    private:
        friend class LockedVar;
        Element(LockedVar &owner, Key key)
            : m_owner(owner)
            , m_key(std::move(key))
        { }
        LockedVar &m_owner;
        Key m_key;
    };

    template <class K = T>
    requires LockedVarDetail::Dictionary<K> Element<typename K::key_type>
    operator[](typename K::key_type key) { return Element<typename K::key_type>(*this, std::move(key)); }

    template <class K = T>
    requires LockedVarDetail::Array<K> Element<std::ptrdiff_t>
    operator[](std::ptrdiff_t position) { return Element<std::ptrdiff_t>(*this, position); }

    template <class K = T>
    requires LockedVarDetail::Dictionary<K> std::optional<typename K::mapped_type> get(
        const typename K::key_type &key)
    const
    {
        return m_locker->locked([&]() -> std::optional<typename K::mapped_type> {
            const auto it = m_variable.find(key);
            if (it == m_variable.end())
                return std::nullopt;
            return it->second;
        });
    }

    template <class K = T>
    requires LockedVarDetail::Dictionary<K>
    void set(const typename K::key_type &key, std::optional<typename K::mapped_type> value)
    {
        m_locker->locked([&] {
            if (value)
                m_variable.insert_or_assign(key, std::move(*value));
            else
                m_variable.erase(key);
        });
    }

    template <class K = T>
    requires LockedVarDetail::Array<K> std::optional<typename K::value_type> get(std::ptrdiff_t position)
    const
    {
        return m_locker->locked([&]() -> std::optional<typename K::value_type> {
            if (position < 0 || position >= std::ptrdiff_t(m_variable.size()))
                return std::nullopt;
            return m_variable[position];
        });
    }

    template <class K = T>
    requires LockedVarDetail::Array<K>
    void set(std::ptrdiff_t position, std::optional<typename K::value_type> value)
    {
        if (!value)
            return;
        m_locker->locked([&] {
            if (position >= 0 && position < std::ptrdiff_t(m_variable.size()))
                m_variable[position] = std::move(*value);
        });
    }

    // Get-or-create under the lock; the factory runs with the lock held.
    template <class F, class K = T>
    requires LockedVarDetail::Dictionary<K>
    typename K::mapped_type item(const typename K::key_type &key, F &&factory)
    {
        return m_locker->locked([&] {
            auto it = m_variable.find(key);
            if (it == m_variable.end())
                it = m_variable.emplace(key, std::forward<F>(factory)(key)).first;
            return it->second;
        });
    }

    template <class F, class K = T>
    requires LockedVarDetail::Dictionary<K>
    typename K::mapped_type factory(const typename K::key_type &key, F &&block)
    {
        return item(key, std::forward<F>(block));
    }

    template <class K = T>
    requires LockedVarDetail::Dictionary<K> || LockedVarDetail::Set<K>
    bool contains(const typename K::key_type &key) const
    {
        return m_locker->locked([&] { return m_variable.find(key) != m_variable.end(); });
    }

    struct InsertResult
    {
        bool inserted;
        typename T::value_type memberAfterInsert;
    };

    template <class K = T>
    requires LockedVarDetail::Set<K> InsertResult insert(typename K::value_type member)
    {
        return m_locker->locked([&] {
            const auto [it, inserted] = m_variable.insert(std::move(member));
            return InsertResult { inserted, *it };
        });
    }

    template <class K = T>
    requires LockedVarDetail::Set<K> std::optional<typename K::value_type> remove(
        const typename K::value_type &member)
    {
        return m_locker->locked([&]() -> std::optional<typename K::value_type> {
            const auto it = m_variable.find(member);
            if (it == m_variable.end())
                return std::nullopt;
            auto found = *it;
            m_variable.erase(it);
            return found;
        });
    }

private:
    std::shared_ptr<UnfairLock> m_locker;
    T m_variable;
};

// *locked: a copy of the value, read under the lock.
template <class T> T operator*(const LockedVar<T> &locked)
{
    return locked.read();
}

// value *= locked: the variable receives a copy of the locked value.
template <class T> T &operator*=(T &lhs, const LockedVar<T> &locked)
{
    lhs = locked.read();
    return lhs;
}

// locked *= value: stores the value under the lock.
template <class T, class U>
requires std::convertible_to<U, T> LockedVar<T>
&operator*=(LockedVar<T> &locked, U &&value)
{
    locked.write(T(std::forward<U>(value)));
    return locked;
}

} // namespace Vodoziriru
