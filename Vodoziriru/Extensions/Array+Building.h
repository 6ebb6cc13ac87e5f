#pragma once

#include "Vodoziriru/Extensions/Collection+Access.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <ranges>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Operations that build new arrays and dictionaries from sequences and arrays.
// Keys and key paths are projections: a pointer to a data member or any
// callable taking an element. Apart from removeDuplicates(), removeFirst(),
// remove() and +=, every operation leaves its receiver unchanged.
namespace Vodoziriru {

template <class Seq, class Projection>
using ProjectedOf
    = std::remove_cvref_t<std::invoke_result_t<Projection &, const std::ranges::range_value_t<Seq> &>>;

// Arrays that can be copied and grown: std::vector and QList.
template <class C>
concept GrowableArray = Array<C> && requires(std::remove_cvref_t<C> c, ElementOf<C> e)
{
    c.push_back(e);
    c.insert(c.begin(), e);
};

// block(e) stored under the key of each element; a later element with the same
// key replaces the earlier entry.
template <std::ranges::input_range Seq, class Key, class Block>
auto toDictionary(const Seq &sequence, Key key, Block block)
{
    std::unordered_map<ProjectedOf<Seq, Key>, ProjectedOf<Seq, Block>, KeyHash> out;
    for (const auto &e : sequence)
        out.insert_or_assign(std::invoke(key, e), std::invoke(block, e));
    return out;
}

// block(e) stored under each element itself.
template <std::ranges::input_range Seq, class Block> auto toDictionary(const Seq &sequence, Block block)
{
    return toDictionary(sequence, std::identity {}, block);
}

// Every element appended, in sequence order, to the list stored under block(e).
template <std::ranges::input_range Seq, class Block>
auto toDictionaryGroupedBy(const Seq &sequence, Block groupedBy)
{
    using E = std::ranges::range_value_t<Seq>;
    std::unordered_map<ProjectedOf<Seq, Block>, std::vector<E>, KeyHash> out;
    for (const auto &e : sequence)
        out[std::invoke(groupedBy, e)].push_back(e);
    return out;
}

// One mapper result per position of the longer array; the shorter array gives
// no value past its end.
template <Collection A, Collection B, class Mapper> auto mapTo(const A &array, const B &other, Mapper mapper)
{
    using R = std::remove_cvref_t<
        std::invoke_result_t<Mapper &, std::optional<ElementOf<A>>, std::optional<ElementOf<B>>>>;
    const qsizetype n = std::max(countOf(array), countOf(other));
    std::vector<R> out;
    out.reserve(size_t(n));
    for (qsizetype i = 0; i < n; ++i) {
        out.push_back(mapper(i < countOf(array) ? std::optional(std::ranges::begin(array)[i]) : std::nullopt,
            i < countOf(other) ? std::optional(std::ranges::begin(other)[i]) : std::nullopt));
    }
    return out;
}

// Zero plus the transform of every element, added in array order.
template <Collection C, class Transform> auto sum(const C &array, Transform transform)
{
    using N = ProjectedOf<C, Transform>;
    std::vector<N> values;
    values.reserve(size_t(countOf(array)));
    for (const auto &e : array)
        values.push_back(std::invoke(transform, e));
    N total {};
    for (const N &v : values)
        total = total + v;
    return total;
}

// The transforms of the elements concatenated, with no separator.
template <Collection C, class Transform> QString join(const C &array, Transform transform)
{
    QString out;
    for (const auto &e : array)
        out += std::invoke(transform, e);
    return out;
}

// Consecutive slices of `size` elements that keep the array's indices; the last
// one may be shorter. A size of 0 or less gives no slices.
template <class C>
requires Array<C> && std::ranges::borrowed_range<C> std::vector<ArraySlice<ElementOf<C>>> splitBy(
    C &&array, qsizetype size)
{
    std::vector<ArraySlice<ElementOf<C>>> out;
    const qsizetype base = firstIndex(array);
    const qsizetype c = countOf(array);
    if (size <= 0)
        return out;
    for (qsizetype k = 0; k < c; k += size)
        out.push_back(sliceOf(array, base + k, base + std::min(k + size, c)));
    return out;
}

// Consecutive chunks of `by` elements; the last one holds the remainder. A size
// of 0 gives one empty chunk per element; a negative size gives no chunks.
template <Collection C> std::vector<std::vector<ElementOf<C>>> chunked(const C &array, qsizetype by)
{
    std::vector<std::vector<ElementOf<C>>> out;
    if (by < 0)
        return out;
    const qsizetype c = countOf(array);
    const qsizetype step = std::max<qsizetype>(by, 1);
    const auto begin = std::ranges::begin(array);
    for (qsizetype k = 0; k < c; k += step)
        out.emplace_back(begin + k, begin + std::min(k + by, c));
    return out;
}

// chunked() with the size count / n, cut toward zero; no chunks for n == 0.
template <Collection C> std::vector<std::vector<ElementOf<C>>> chunkedInto(const C &array, qsizetype n)
{
    if (n == 0)
        return {};
    return chunked(array, countOf(array) / n);
}

// The first occurrence of every value, in array order (hashing).
template <Collection C> std::vector<ElementOf<C>> distinct(const C &array)
{
    std::unordered_set<ElementOf<C>, KeyHash> seen;
    std::vector<ElementOf<C>> out;
    for (const auto &e : array) {
        if (seen.insert(e).second)
            out.push_back(e);
    }
    return out;
}

// The first occurrence of every value, in array order, for elements that only
// compare for equality (quadratic).
template <Collection C> std::vector<ElementOf<C>> distinctAlter(const C &array)
{
    std::vector<ElementOf<C>> out;
    for (const auto &e : array) {
        if (std::ranges::find(out, e) == out.end())
            out.push_back(e);
    }
    return out;
}

// One element per distinct key, the last with that key, in no particular order.
template <Collection C, class Key> std::vector<ElementOf<C>> distinct(const C &array, Key by)
{
    std::vector<ElementOf<C>> out;
    for (auto &entry : toDictionary(array, by, std::identity {}))
        out.push_back(std::move(entry.second));
    return out;
}

// The elements, then for each of them in order the flattening of its children.
template <Collection C, class Children>
std::vector<ElementOf<C>> recursiveFlatMap(const C &array, Children children)
{
    std::vector<ElementOf<C>> out(std::ranges::begin(array), std::ranges::end(array));
    for (const auto &e : array) {
        const auto below = recursiveFlatMap(std::invoke(children, e), children);
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

// A copy with every element equal to `from` replaced by `to`.
template <GrowableArray C>
std::remove_cvref_t<C> replacingAllValues(const C &array, const ElementOf<C> &from, const ElementOf<C> &to)
{
    std::remove_cvref_t<C> copy = array;
    std::ranges::replace(copy, from, to);
    return copy;
}

// A copy with the element inserted before index `at` (clamped to 0 ... count).
template <GrowableArray C>
std::remove_cvref_t<C> inserting(const C &array, const ElementOf<C> &element, qsizetype at)
{
    std::remove_cvref_t<C> copy = array;
    copy.insert(copy.begin() + std::clamp<qsizetype>(at, 0, countOf(copy)), element);
    return copy;
}

// A copy with the other array's elements inserted, in order, at index `at`.
template <GrowableArray C, Collection Other>
std::remove_cvref_t<C> insertingContentsOf(const C &array, const Other &contentsOf, qsizetype at)
{
    std::remove_cvref_t<C> copy = array;
    copy.insert(copy.begin() + std::clamp<qsizetype>(at, 0, countOf(copy)), std::ranges::begin(contentsOf),
        std::ranges::end(contentsOf));
    return copy;
}

template <GrowableArray C> std::remove_cvref_t<C> appending(const C &array, const ElementOf<C> &element)
{
    std::remove_cvref_t<C> copy = array;
    copy.push_back(element);
    return copy;
}

template <GrowableArray C, Collection Other>
std::remove_cvref_t<C> appendingContentsOf(const C &array, const Other &contentsOf)
{
    std::remove_cvref_t<C> copy = array;
    copy.insert(copy.end(), std::ranges::begin(contentsOf), std::ranges::end(contentsOf));
    return copy;
}

template <class T> std::vector<T> operator+(const std::vector<T> &array, const T &element)
{
    return appending(array, element);
}

// Appends the element and gives back the array.
template <class T> std::vector<T> &operator+=(std::vector<T> &array, const T &element)
{
    array.push_back(element);
    return array;
}

// Keeps only the first occurrence of every value.
template <GrowableArray C> void removeDuplicates(C &array)
{
    auto unique = distinct(array);
    array = std::remove_cvref_t<C>(
        std::make_move_iterator(unique.begin()), std::make_move_iterator(unique.end()));
}

// Removes the first element for which the predicate holds.
template <GrowableArray C, class Predicate> void removeFirst(C &array, Predicate where)
{
    const auto it = std::ranges::find_if(array, where);
    if (it != array.end())
        array.erase(it);
}

// Removes the first element equal to the item; false when none is.
template <GrowableArray C> bool remove(C &array, const ElementOf<C> &item)
{
    const auto it = std::ranges::find(array, item);
    if (it == array.end())
        return false;
    array.erase(it);
    return true;
}

} // namespace Vodoziriru
