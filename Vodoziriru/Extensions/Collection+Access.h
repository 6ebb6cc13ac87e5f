#pragma once

#include "Vodoziriru/Extensions/ArraySlice.h"
#include "Vodoziriru/Extensions/Character.h"
#include "Vodoziriru/Extensions/ClosedIndexRange.h"
#include "Vodoziriru/Extensions/IndexRange.h"
#include "Vodoziriru/Extensions/KeyHash.h"

#include <QRandomGenerator>
#include <QString>
#include <QStringView>

#include <concepts>
#include <expected>
#include <optional>
#include <ranges>
#include <type_traits>
#include <unordered_set>
#include <vector>

// Read-only operations on ordered collections: std::vector, QList, std::array,
// std::span and ArraySlice. A collection's indices run from its first index
// (0, or an ArraySlice's startIndex()) for count() elements. Texts are not
// collections here: the text operations address their characters.
namespace Vodoziriru {

template <class C>
concept TextType
    = std::same_as<std::remove_cvref_t<C>, QString> || std::same_as<std::remove_cvref_t<C>, QStringView>;

template <class C>
concept Collection = std::ranges::random_access_range<
    const std::remove_cvref_t<C>> && std::ranges::sized_range<const std::remove_cvref_t<C>> && !TextType<C>;

// Arrays: collections with contiguous storage, the only ones that slice.
template <class C>
concept Array = Collection<C> && std::ranges::contiguous_range<const std::remove_cvref_t<C>>;

template <class C> using ElementOf = std::ranges::range_value_t<const std::remove_cvref_t<C>>;

template <class T> struct IsExpected : std::false_type
{
};
template <class T, class E> struct IsExpected<std::expected<T, E>> : std::true_type
{
};

template <class T> struct IsArraySlice : std::false_type
{
};
template <class T> struct IsArraySlice<ArraySlice<T>> : std::true_type
{
};

// The first index of a collection.
template <Collection C> qsizetype firstIndex(const C &c)
{
    if constexpr (IsArraySlice<std::remove_cvref_t<C>>::value)
        return c.startIndex();
    else
        return 0;
}

template <Collection C> qsizetype countOf(const C &c)
{
    return qsizetype(std::ranges::size(c));
}

// The slice of the elements at the array's indices from lo up to hi (both
// within the array's indices).
template <Array C> ArraySlice<ElementOf<C>> sliceOf(const C &array, qsizetype lo, qsizetype hi)
{
    const qsizetype base = firstIndex(array);
    const auto *data = std::ranges::data(array);
    return ArraySlice<ElementOf<C>>(std::span(data + (lo - base), size_t(hi - lo)), lo);
}

// The element at the index, or no value when the index is not valid.
template <Collection C> std::optional<ElementOf<C>> safe(const C &c, qsizetype index)
{
    const qsizetype at = index - firstIndex(c);
    if (at < 0 || at >= countOf(c))
        return std::nullopt;
    return std::ranges::begin(c)[at];
}

// The elements at the listed indices, in list order; invalid indices are skipped.
template <Collection C, std::ranges::input_range Indices>
requires std::integral<std::ranges::range_value_t<Indices>> std::vector<ElementOf<C>> safeIdxs(
    const C &c, const Indices &indices)
{
    std::vector<ElementOf<C>> out;
    for (auto index : indices) {
        if (auto e = safe(c, qsizetype(index)))
            out.push_back(std::move(*e));
    }
    return out;
}

// The elements at the valid indices from lowerBound up to upperBound.
template <Collection C> std::vector<ElementOf<C>> safeIdxs(const C &c, IndexRange range)
{
    const qsizetype lo = std::max(range.lowerBound, firstIndex(c));
    const qsizetype hi = std::min(range.upperBound, firstIndex(c) + countOf(c));
    std::vector<ElementOf<C>> out;
    for (qsizetype i = lo; i < hi; ++i)
        out.push_back(std::ranges::begin(c)[i - firstIndex(c)]);
    return out;
}

// The elements at the valid indices from lowerBound through upperBound.
template <Collection C> std::vector<ElementOf<C>> safeIdxs(const C &c, ClosedIndexRange range)
{
    if (range.upperBound < range.lowerBound)
        return {};
    return safeIdxs(c, IndexRange { range.lowerBound, range.upperBound + 1 });
}

// The element at i wrapped into 0 ..< count, so -1 reads the last element. The
// wrapped value counts positions from the first element, which on arrays is
// the index itself; the collection must not be empty.
template <Collection C> const ElementOf<C> &infinityIdx(const C &c, qsizetype i)
{
    const qsizetype n = countOf(c);
    Q_ASSERT_X(n > 0, "infinityIdx", "empty collection");
    qsizetype r = i % n;
    if (r < 0)
        r += n;
    return std::ranges::begin(c)[r];
}

// Whether at least one of the values is an element.
template <Collection C, std::ranges::input_range Values> bool containsOneOf(const C &c, const Values &values)
{
    for (const auto &v : values) {
        if (std::ranges::find(c, v) != std::ranges::end(c))
            return true;
    }
    return false;
}

// Whether every one of the values is an element.
template <Collection C, std::ranges::input_range Values> bool containsAllOf(const C &c, const Values &values)
{
    for (const auto &v : values) {
        if (std::ranges::find(c, v) == std::ranges::end(c))
            return false;
    }
    return true;
}

// The position (elements from the first one, not the index) of the first
// element for which the predicate holds. A predicate may answer
// std::expected<bool, E>; its failure ends the search with no value.
template <Collection C, class Predicate> std::optional<qsizetype> firstIndexInt(const C &c, Predicate where)
{
    qsizetype position = 0;
    for (const auto &e : c) {
        const auto answer = where(e);
        if constexpr (IsExpected<std::remove_cvref_t<decltype(answer)>>::value) {
            if (!answer)
                return std::nullopt;
            if (*answer)
                return position;
        } else if (answer) {
            return position;
        }
        ++position;
    }
    return std::nullopt;
}

// Whether the predicate holds for some element, stopping at the first that it
// holds for. A predicate answering std::expected<bool, E> makes the result
// std::expected<bool, E>: its first failure ends the walk and is passed on.
template <Collection C, class Predicate> auto atLeastOneSatisfy(const C &c, Predicate predicate)
{
    using Answer = std::remove_cvref_t<std::invoke_result_t<Predicate &, const ElementOf<C> &>>;
    for (const auto &e : c) {
        Answer answer = predicate(e);
        if constexpr (IsExpected<Answer>::value) {
            if (!answer || *answer)
                return answer;
        } else if (answer) {
            return Answer(true);
        }
    }
    return Answer(false);
}

// `count` uniformly random picks (repeats allowed) with duplicates dropped, in
// no particular order. A count of 0 or less, or an empty array, gives none.
template <Array C> std::vector<ElementOf<C>> randomElements(const C &array, qsizetype count)
{
    const qsizetype n = countOf(array);
    if (count <= 0 || n == 0)
        return {};
    std::unordered_set<ElementOf<C>, KeyHash> picked;
    auto *random = QRandomGenerator::system();
    for (qsizetype i = 0; i < count; ++i)
        picked.insert(std::ranges::begin(array)[qsizetype(random->bounded(quint64(n)))]);
    return std::vector<ElementOf<C>>(picked.begin(), picked.end());
}

// The first n elements (all of them when n is at least the count; none when n
// is negative).
template <class C>
requires Array<C> && std::ranges::borrowed_range<C> ArraySlice<ElementOf<C>> first(C &&array, qsizetype n)
{
    const qsizetype base = firstIndex(array);
    return sliceOf(array, base, base + std::clamp<qsizetype>(n, 0, countOf(array)));
}

// The last n elements, keeping their indices.
template <class C>
requires Array<C> && std::ranges::borrowed_range<C> ArraySlice<ElementOf<C>> last(C &&array, qsizetype n)
{
    const qsizetype end = firstIndex(array) + countOf(array);
    return sliceOf(array, end - std::clamp<qsizetype>(n, 0, countOf(array)), end);
}

// The elements at indices max(lowerBound, 0) through min(upperBound, count - 1).
template <class C>
requires Array<C> && std::ranges::borrowed_range<C> ArraySlice<ElementOf<C>> take(
    C &&array, ClosedIndexRange range)
{
    const qsizetype c = countOf(array);
    const qsizetype lo = std::max<qsizetype>(range.lowerBound, 0);
    const qsizetype hi = std::min(range.upperBound, c - 1);
    if (c == 0 || hi < lo)
        return ArraySlice<ElementOf<C>>({}, 0);
    return sliceOf(array, firstIndex(array) + lo, firstIndex(array) + hi + 1);
}

// The element after the first one equal to the value, wrapping from the last
// element to the first.
template <Array C>
std::optional<ElementOf<C>> circleIterationNext(const C &array, const ElementOf<C> &relatedTo)
{
    const auto it = std::ranges::find(array, relatedTo);
    if (it == std::ranges::end(array))
        return std::nullopt;
    return infinityIdx(array, qsizetype(it - std::ranges::begin(array)) + 1);
}

// The element before the first one equal to the value, wrapping from the first
// element to the last.
template <Array C>
std::optional<ElementOf<C>> circleIterationPrev(const C &array, const ElementOf<C> &relatedTo)
{
    const auto it = std::ranges::find(array, relatedTo);
    if (it == std::ranges::end(array))
        return std::nullopt;
    return infinityIdx(array, qsizetype(it - std::ranges::begin(array)) - 1);
}

// The text made of a sequence of characters (Character, QChar or texts).
template <std::ranges::input_range S> QString asString(const S &characters)
{
    QString out;
    for (const auto &c : characters) {
        if constexpr (std::same_as<std::remove_cvref_t<decltype(c)>, Character>)
            out += c.text();
        else
            out += c;
    }
    return out;
}

} // namespace Vodoziriru
