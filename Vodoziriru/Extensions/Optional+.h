#pragma once

#include "Vodoziriru/Extensions/Error.h"
#include "Vodoziriru/Extensions/TypeName.h"

#include <functional>
#include <optional>
#include <type_traits>

// Optional values meeting the result style: a missing value becomes the
// framework error (code 0) "nil for optional value of type <W>", with a
// caller's label in brackets in front when given.

namespace Vodoziriru {

namespace detail {
QString missingValueMessage(const QString &typeName);
QString missingValueMessage(const QString &label, const QString &typeName);
} // namespace detail

template <class W>
Result<W> asNonOptional(const std::optional<W> &value)
{
    if (!value)
        return wtf(detail::missingValueMessage(typeName<W>()));
    return *value;
}

template <class W>
Result<W> asNonOptional(std::optional<W> &&value)
{
    if (!value)
        return wtf(detail::missingValueMessage(typeName<W>()));
    return std::move(*value);
}

template <class W>
Result<W> asNonOptional(const std::optional<W> &value, const QString &label)
{
    if (!value)
        return wtf(detail::missingValueMessage(label, typeName<W>()));
    return *value;
}

template <class W>
Result<W> asNonOptional(std::optional<W> &&value, const QString &label)
{
    if (!value)
        return wtf(detail::missingValueMessage(label, typeName<W>()));
    return std::move(*value);
}

// The transform's result, or (when the transform gives a plain value) that
// value as success; nothing fails naming W and never calls the transform.
template <class W, class F>
    requires std::invocable<F &, const W &>
auto asResult(const std::optional<W> &value, F &&transform)
{
    using U = std::remove_cvref_t<std::invoke_result_t<F &, const W &>>;
    if constexpr (requires { typename U::error_type; } && std::is_same_v<U, Result<typename U::value_type>>) {
        if (!value)
            return U(wtf(detail::missingValueMessage(typeName<W>())));
        return U(std::invoke(transform, *value));
    } else {
        if (!value)
            return Result<U>(wtf(detail::missingValueMessage(typeName<W>())));
        return Result<U>(std::in_place, std::invoke(transform, *value));
    }
}

// Optional.modify(action:): the action's value, or nothing without calling it.
template <class W, class F>
    requires std::invocable<F &, const W &>
    std::optional<std::remove_cvref_t<std::invoke_result_t<F &, const W &>>> modify(
        const std::optional<W> &value, F &&action)
{
    if (!value)
        return std::nullopt;
    return std::invoke(action, *value);
}

} // namespace Vodoziriru
