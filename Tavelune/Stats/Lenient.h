#pragma once

#include "Vodoziriru/Extensions/JsonCoding.h"

#include <optional>

namespace Tavelune {

// One record read leniently: holds the record when it decoded, nothing when it
// failed for any reason. Decoding a Lenient never fails.
template <class T> struct Lenient
{
    std::optional<T> value;
};

template <class T> Vodoziriru::Result<void> fromJson(const QJsonValue &json, Lenient<T> &out)
{
    using Vodoziriru::fromJson;
    T record {};
    if (fromJson(json, record))
        out.value = std::move(record);
    else
        out.value.reset();
    return {};
}

} // namespace Tavelune
