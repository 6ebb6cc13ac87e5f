#pragma once

#include "Vodoziriru/Extensions/KeyHash.h"

#include <functional>
#include <ranges>
#include <type_traits>
#include <unordered_map>
#include <vector>

// Grouping of a sequence into lists keyed by a value computed from each
// element. Lists keep sequence order; the order of the keys is unspecified.
namespace Vodoziriru {

template <class Seq, class KeyFn>
using GroupKeyOf
    = std::remove_cvref_t<std::invoke_result_t<KeyFn &, const std::ranges::range_value_t<Seq> &>>;

// Every element appended to the list of its key.
template <std::ranges::input_range Seq, class KeyFn> auto group(const Seq &sequence, KeyFn by)
{
    std::unordered_map<GroupKeyOf<Seq, KeyFn>, std::vector<std::ranges::range_value_t<Seq>>, KeyHash> out;
    for (const auto &e : sequence)
        out[std::invoke(by, e)].push_back(e);
    return out;
}

// As group(by), with each element replaced by the member that the path reads.
template <std::ranges::input_range Seq, class KeyFn, class V, class E>
auto group(const Seq &sequence, KeyFn by, V E::*value)
{
    std::unordered_map<GroupKeyOf<Seq, KeyFn>, std::vector<V>, KeyHash> out;
    for (auto &[key, elements] : group(sequence, by)) {
        std::vector<V> &values = out[key];
        values.reserve(elements.size());
        for (const auto &e : elements)
            values.push_back(std::invoke(value, e));
    }
    return out;
}

// Every element's key list (created empty on first use) extended by all the
// values that `values` returns for it; the key function runs first.
template <std::ranges::input_range Seq, class KeyFn, class ValuesFn>
requires(!std::is_member_pointer_v<ValuesFn>) auto group(const Seq &sequence, KeyFn by, ValuesFn values)
{
    using List
        = std::remove_cvref_t<std::invoke_result_t<ValuesFn &, const std::ranges::range_value_t<Seq> &>>;
    std::unordered_map<GroupKeyOf<Seq, KeyFn>, std::vector<std::ranges::range_value_t<List>>, KeyHash> out;
    for (const auto &e : sequence) {
        auto key = std::invoke(by, e);
        const List produced = std::invoke(values, e);
        auto &list = out[std::move(key)];
        list.insert(list.end(), std::ranges::begin(produced), std::ranges::end(produced));
    }
    return out;
}

} // namespace Vodoziriru
