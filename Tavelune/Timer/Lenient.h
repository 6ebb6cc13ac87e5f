#pragma once

#include "Vodoziriru/Extensions/JsonCoding.h"

#include <optional>
#include <vector>

namespace Tavelune {

// One element of a stored list that must survive bad elements: decoding never
// fails and leaves `value` empty when the element did not decode.
template <class T> struct Lenient
{
    std::optional<T> value;

    bool operator==(const Lenient &) const = default;
};

template <class T> Vodoziriru::Result<void> fromJson(const QJsonValue &json, Lenient<T> &out)
{
    using Vodoziriru::fromJson;
    T value {};
    if (fromJson(json, value))
        out.value = std::move(value);
    else
        out.value.reset();
    return {};
}

// The elements that decoded, in their order.
template <class T> std::vector<T> survivors(const std::vector<Lenient<T>> &elements)
{
    std::vector<T> values;
    values.reserve(elements.size());
    for (const Lenient<T> &element : elements) {
        if (element.value)
            values.push_back(*element.value);
    }
    return values;
}

} // namespace Tavelune
