#pragma once

#include "Vodoziriru/Extensions/Error.h"
#include "Vodoziriru/Extensions/String+Conversions.h"

#include <concepts>
#include <cstdio>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

// Working vocabulary of result values: makers, observers that hand the same
// result on, extraction, transformation with `|`, conditional chaining and
// folds over lists whose steps produce results.
//
// The functions are found by argument-dependent lookup for every
// std::expected<T, Vodoziriru::Error>. For std::vector on the left of `|`
// write `using Vodoziriru::operator|;` (or be inside namespace Vodoziriru).

namespace Vodoziriru {

namespace detail {

template <class R>
struct IsExpected : std::false_type
{
};
template <class T, class E>
struct IsExpected<std::expected<T, E>> : std::true_type
{
};

template <class V>
struct IsVector : std::false_type
{
};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type
{
};

// A condition is a plain flag, a predicate on the value or a pointer to a
// flag member (or flag-returning member function) of the value.
template <class S, class Cond>
bool holds(const Cond &condition, const S &value)
{
    if constexpr (std::is_invocable_v<const Cond &, const S &>)
        return static_cast<bool>(std::invoke(condition, value));
    else
        return static_cast<bool>(condition);
}

// Turns whatever a caller's block threw into the framework's error form.
Error errorFromCurrentException();

} // namespace detail

template <class R>
concept ExpectedType = detail::IsExpected<std::remove_cvref_t<R>>::value;

// The value a result's transform receives: the success value, or nothing for
// a result without one.
template <class F, class R>
concept TransformOf = ExpectedType<R>
    && ((std::is_void_v<typename std::remove_cvref_t<R>::value_type> && std::invocable<F &>)
        || (!std::is_void_v<typename std::remove_cvref_t<R>::value_type>
            && std::invocable<F &, decltype(*std::declval<R>())>));

// What a transform of a result's value gives.
template <class F, class R>
using TransformResult = std::conditional_t<std::is_void_v<typename std::remove_cvref_t<R>::value_type>,
    std::invoke_result<F &>, std::invoke_result<F &, decltype(*std::declval<R>())>>::type;

// ---- Makers

// The design's prefix maker: success holding the value.
template <class T>
Result<std::decay_t<T>> success(T &&value)
{
    return Result<std::decay_t<T>>(std::in_place, std::forward<T>(value));
}

inline Result<void> success()
{
    return {};
}

// ---- Observers: each returns the result it was called on.

template <class T, class E, class F>
const std::expected<T, E> &onSuccess(const std::expected<T, E> &result, F &&block)
{
    if (result) {
        if constexpr (std::is_void_v<T>)
            std::invoke(block);
        else
            std::invoke(block, *result);
    }
    return result;
}

template <class T, class E, class F>
std::expected<T, E> onSuccess(std::expected<T, E> &&result, F &&block)
{
    onSuccess(std::as_const(result), block);
    return std::move(result);
}

template <class T, class E, class F>
const std::expected<T, E> &onFailure(const std::expected<T, E> &result, F &&block)
{
    if (!result)
        std::invoke(block, result.error());
    return result;
}

template <class T, class E, class F>
std::expected<T, E> onFailure(std::expected<T, E> &&result, F &&block)
{
    onFailure(std::as_const(result), block);
    return std::move(result);
}

// One line on standard output: "content: " and the value's text form, or
// "ERROR: " and the error's description.
template <class T>
const Result<T> &dump(const Result<T> &result)
{
    QString line;
    if (!result)
        line = QStringLiteral("ERROR: ") + result.error().localizedDescription();
    else if constexpr (std::is_void_v<T>)
        line = QStringLiteral("content: ()");
    else
        line = QStringLiteral("content: ") + asStr(*result);
    line += QLatin1Char('\n');
    std::fputs(line.toUtf8().constData(), stdout);
    std::fflush(stdout);
    return result;
}

// On success, stores the value into the member `to` of `on`.
template <class T, class E, class Root, class Member>
    requires std::assignable_from<Member &, const T &>
const std::expected<T, E> &assignRSuccess(const std::expected<T, E> &result, Member Root::*to, Root &on)
{
    if (result)
        on.*to = *result;
    return result;
}

// On failure, stores the error into the member `to` of `on`.
template <class T, class E, class Root>
const std::expected<T, E> &assignRError(
    const std::expected<T, E> &result, std::optional<E> Root::*to, Root &on)
{
    if (!result)
        on.*to = result.error();
    return result;
}

// ---- Extraction

template <class T, class E>
    requires(!std::is_void_v<T>)
std::optional<T> maybeSuccess(const std::expected<T, E> &result)
{
    if (!result)
        return std::nullopt;
    return *result;
}

template <class T, class E>
    requires(!std::is_void_v<T>)
std::optional<T> maybeSuccess(std::expected<T, E> &&result)
{
    if (!result)
        return std::nullopt;
    return std::move(*result);
}

template <class T, class E>
std::optional<E> maybeFailure(const std::expected<T, E> &result)
{
    if (result)
        return std::nullopt;
    return result.error();
}

template <class T>
Result<void> asVoid(const Result<T> &result)
{
    if (!result)
        return std::unexpected(result.error());
    return {};
}

// ---- Transformation

// `result | transform`: a transform to a plain value wraps it as success; a
// transform to a result is chained. A failure passes through untouched.
template <class R, class F>
    requires TransformOf<F, R>
auto operator|(R &&result, F &&transform)
{
    using In = std::remove_cvref_t<R>;
    using E = typename In::error_type;
    using U = TransformResult<F, R>;
    auto call = [&]() -> decltype(auto) {
        if constexpr (std::is_void_v<typename In::value_type>)
            return std::invoke(transform);
        else
            return std::invoke(transform, *std::forward<R>(result));
    };
    if constexpr (detail::IsExpected<std::remove_cvref_t<U>>::value) {
        using Out = std::remove_cvref_t<U>;
        static_assert(
            std::is_same_v<typename Out::error_type, E>, "the chained result must keep the failure type");
        if (!result)
            return Out(std::unexpect, std::forward<R>(result).error());
        return Out(call());
    } else {
        using Out = std::expected<std::remove_cvref_t<U>, E>;
        if (!result)
            return Out(std::unexpect, std::forward<R>(result).error());
        if constexpr (std::is_void_v<U>) {
            call();
            return Out();
        } else {
            return Out(std::in_place, call());
        }
    }
}

// Result.flatMapTry(catching:): the transform's value, or what it threw as a
// failure.
template <class T, class F>
    requires TransformOf<F, const Result<T> &>
auto flatMapTry(const Result<T> &result, F &&catching)
{
    using U = std::remove_cvref_t<TransformResult<F, const Result<T> &>>;
    using Out = Result<U>;
    if (!result)
        return Out(std::unexpect, result.error());
    try {
        if constexpr (std::is_void_v<U>) {
            if constexpr (std::is_void_v<T>)
                std::invoke(catching);
            else
                std::invoke(catching, *result);
            return Out();
        } else if constexpr (std::is_void_v<T>) {
            return Out(std::in_place, std::invoke(catching));
        } else {
            return Out(std::in_place, std::invoke(catching, *result));
        }
    } catch (...) {
        return Out(std::unexpect, detail::errorFromCurrentException());
    }
}

// A failure with this code is replaced by the block's result.
template <class T, class F>
    requires std::convertible_to<std::invoke_result_t<F &>, Result<T>>
Result<T> ifError(const Result<T> &result, qint64 code, F &&block)
{
    if (!result && result.error().code() == code)
        return std::invoke(block);
    return result;
}

// ---- Conditional chaining. The condition is a flag, a predicate on the
// success value or a pointer to a flag member of it; for a failure nothing is
// evaluated.

// Result.if(_:then:): then(value) when the condition holds, else the same
// success.
template <class S, class E, class Cond, class Then>
    requires std::convertible_to<std::invoke_result_t<Then &, const S &>, std::expected<S, E>>
std::expected<S, E> ifThen(const std::expected<S, E> &result, const Cond &condition, Then &&then)
{
    if (result && detail::holds(condition, *result))
        return std::invoke(then, *result);
    return result;
}

// Result.if(_:then:else:): then(value) or otherwise(value).
template <class S, class E, class Cond, class Then, class Else>
    requires ExpectedType<std::invoke_result_t<Then &, const S &>>
auto ifThenElse(const std::expected<S, E> &result, const Cond &condition, Then &&then, Else &&otherwise)
{
    using Out = std::remove_cvref_t<std::invoke_result_t<Then &, const S &>>;
    static_assert(std::is_same_v<typename Out::error_type, E>, "then and else keep the failure type");
    static_assert(std::is_convertible_v<std::invoke_result_t<Else &, const S &>, Out>,
        "then and else give the same result type");
    if (!result)
        return Out(std::unexpect, result.error());
    if (detail::holds(condition, *result))
        return Out(std::invoke(then, *result));
    return Out(std::invoke(otherwise, *result));
}

// Result.flatMap(if:then:else:).
template <class S, class E, class Pred, class Then, class Else>
    requires std::predicate<Pred &, const S &>
auto flatMap(const std::expected<S, E> &result, Pred &&ifPredicate, Then &&then, Else &&otherwise)
{
    return ifThenElse(result, ifPredicate, std::forward<Then>(then), std::forward<Else>(otherwise));
}

// ---- Lists whose steps produce results

// The errors of the failed steps by element, beside what the successful
// steps accumulated.
template <class K, class V>
struct ResultCatch
{
    std::unordered_map<K, Error> errors;
    V results;
};

// Folds in list order and stops at the first failing step.
template <class E, class A, class T, class Step>
    requires std::convertible_to<std::invoke_result_t<Step &, T, const E &>, Result<T>>
Result<T> reduce(const std::vector<E, A> &list, T initial, Step &&step)
{
    T accumulator = std::move(initial);
    for (const E &element : list) {
        Result<T> next = std::invoke(step, std::move(accumulator), element);
        if (!next)
            return std::unexpected(std::move(next).error());
        accumulator = std::move(*next);
    }
    return accumulator;
}

// Folds over every element; a failing step leaves the accumulator as it was
// and records its error under the element.
template <class E, class A, class T, class Step>
    requires std::convertible_to<std::invoke_result_t<Step &, T, const E &>, Result<T>>
ResultCatch<E, T> reduceCatch(const std::vector<E, A> &list, T initial, Step &&step)
{
    ResultCatch<E, T> out { {}, std::move(initial) };
    for (const E &element : list) {
        Result<T> next = std::invoke(step, out.results, element);
        if (next)
            out.results = std::move(*next);
        else
            out.errors.insert_or_assign(element, std::move(next).error());
    }
    return out;
}

template <class F, class E>
concept ResultTransform = std::invocable<F &, const E &>
    && detail::IsExpected<std::remove_cvref_t<std::invoke_result_t<F &, const E &>>>::value;

template <class F, class E>
using TransformValue = typename std::remove_cvref_t<std::invoke_result_t<F &, const E &>>::value_type;

// Maps every element, stopping at the first failure. The output has its
// final capacity reserved up front.
template <class E, class A, class F>
    requires ResultTransform<F, E>
Result<std::vector<TransformValue<F, E>>> flatMap(const std::vector<E, A> &list, F &&transform)
{
    std::vector<TransformValue<F, E>> values;
    values.reserve(list.size());
    for (const E &element : list) {
        auto value = std::invoke(transform, element);
        if (!value)
            return std::unexpected(std::move(value).error());
        values.push_back(std::move(*value));
    }
    return values;
}

// Maps every element; the successes in element order, the errors by element.
template <class E, class A, class F>
    requires ResultTransform<F, E>
ResultCatch<E, std::vector<TransformValue<F, E>>> flatMapCatch(const std::vector<E, A> &list, F &&transform)
{
    ResultCatch<E, std::vector<TransformValue<F, E>>> out;
    out.results.reserve(list.size());
    for (const E &element : list) {
        auto value = std::invoke(transform, element);
        if (value)
            out.results.push_back(std::move(*value));
        else
            out.errors.insert_or_assign(element, std::move(value).error());
    }
    return out;
}

// `list | transform`: a plain map; a transform to lists joins them in element
// order; a transform to results is flatMap(list, transform).
template <class E, class A, class F>
    requires std::invocable<F &, const E &>
auto operator|(const std::vector<E, A> &list, F &&transform)
{
    using U = std::remove_cvref_t<std::invoke_result_t<F &, const E &>>;
    static_assert(!std::is_void_v<U>, "the transform must give a value");
    if constexpr (detail::IsExpected<U>::value) {
        return flatMap(list, transform);
    } else if constexpr (detail::IsVector<U>::value) {
        U joined;
        for (const E &element : list) {
            U part = std::invoke(transform, element);
            joined.insert(
                joined.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
        }
        return joined;
    } else {
        std::vector<U> mapped;
        mapped.reserve(list.size());
        for (const E &element : list)
            mapped.push_back(std::invoke(transform, element));
        return mapped;
    }
}

} // namespace Vodoziriru
