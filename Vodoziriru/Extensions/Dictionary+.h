#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <cstddef>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

// Operations on dictionaries (std::unordered_map, or std::map where keys are
// ordered rather than hashed), and the records behind get-or-compute caches.
// Nothing here is synchronized: a caller that shares a dictionary between
// threads runs each whole step under its own lock.

namespace Vodoziriru {

template <class M>
concept DictionaryType = requires(M &map, const typename M::key_type &key) {
    typename M::mapped_type;
    map.find(key);
    map.erase(key);
    map.try_emplace(key);
};

// A dictionary of computed values and the function that computes a missing one.
template <class K, class V>
struct LazyDic
{
    std::unordered_map<K, V> dic;
    std::function<V(const K &)> getter;
};

// The same for computations that can fail: only successes belong in `dic`.
template <class K, class S>
struct ResultLazyDic
{
    std::unordered_map<K, S> dic;
    std::function<Result<S>(const K &)> getter;
};

// The key's value; when absent, make(key) is called once and stored first.
// The reference stays valid until the entry is removed.
template <DictionaryType M, class F>
    requires std::convertible_to<std::invoke_result_t<F &, const typename M::key_type &>, typename M::mapped_type>
typename M::mapped_type &item(M &dic, const typename M::key_type &key, F &&make)
{
    auto it = dic.find(key);
    if (it == dic.end())
        it = dic.emplace(key, std::invoke(make, key)).first;
    return it->second;
}

template <DictionaryType M>
void remove(M &dic, const typename M::key_type &key)
{
    dic.erase(key);
}

namespace detail {
template <class M, class = void>
struct KeySetOf
{
    using type = std::set<typename M::key_type>;
};
template <class M>
struct KeySetOf<M, std::void_t<typename M::hasher>>
{
    using type = std::unordered_set<typename M::key_type>;
};
template <class M>
using KeySet = typename KeySetOf<M>::type;
} // namespace detail

// The keys, of either side, whose values differ or that one side lacks.
template <DictionaryType M>
    requires std::equality_comparable<typename M::mapped_type>
detail::KeySet<M> diff(const M &dic, const M &with)
{
    detail::KeySet<M> keys;
    auto collect = [&keys](const M &from, const M &other) {
        for (const auto &[key, value] : from) {
            const auto it = other.find(key);
            if (it == other.end() || !(it->second == value))
                keys.insert(key);
        }
    };
    collect(dic, with);
    collect(with, dic);
    return keys;
}

// Dictionary.init(_:withVal:): every key mapped to a copy of the value; a
// repeated key keeps its single entry.
template <class M, class Keys>
M makeDictionary(const Keys &keys, const typename M::mapped_type &withVal)
{
    M dic;
    for (const auto &key : keys)
        dic.try_emplace(key, withVal);
    return dic;
}

template <class Keys, class V>
auto makeDictionary(const Keys &keys, const V &withVal)
{
    using K = std::remove_cvref_t<decltype(*std::begin(keys))>;
    return makeDictionary<std::unordered_map<K, V>>(keys, withVal);
}

template <class K, class V, class H, class Eq, class A, class F>
auto mapValues(const std::unordered_map<K, V, H, Eq, A> &dic, F &&transform)
{
    std::unordered_map<K, std::remove_cvref_t<std::invoke_result_t<F &, const V &>>, H, Eq> out;
    out.reserve(dic.size());
    for (const auto &[key, value] : dic)
        out.emplace(key, std::invoke(transform, value));
    return out;
}

template <class K, class V, class C, class A, class F>
auto mapValues(const std::map<K, V, C, A> &dic, F &&transform)
{
    std::map<K, std::remove_cvref_t<std::invoke_result_t<F &, const V &>>, C> out;
    for (const auto &[key, value] : dic)
        out.emplace_hint(out.end(), key, std::invoke(transform, value));
    return out;
}

namespace detail {
template <class V>
struct ReferencedObject
{
    static constexpr std::size_t size = 0;
};
template <class T>
struct ReferencedObject<T *>
{
    static constexpr std::size_t size = sizeof(T);
};
template <class T>
struct ReferencedObject<std::shared_ptr<T>>
{
    static constexpr std::size_t size = sizeof(T);
};
template <class T, class D>
struct ReferencedObject<std::unique_ptr<T, D>>
{
    static constexpr std::size_t size = sizeof(T);
};
} // namespace detail

// For values that refer to objects (pointers), the entry count times the
// size of one such object; values held in place count 0. Keys never count.
template <DictionaryType M>
std::size_t sizeInBytes(const M &dic)
{
    return dic.size() * detail::ReferencedObject<typename M::mapped_type>::size;
}

} // namespace Vodoziriru
