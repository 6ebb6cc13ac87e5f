/*
 * Joins two to four results into one tuple result, each larger overload building on the next
 * smaller one, which keeps the error order the same throughout. The inputs are already computed,
 * so a failure hides later errors but saves no work.
 */
#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <tuple>

namespace Vodoziriru {

// Results taken together: the first failure in argument order, else all values.
template <class A, class B> Result<std::tuple<A, B>> combine(const Result<A> &a, const Result<B> &b)
{
    if (!a)
        return std::unexpected(a.error());
    if (!b)
        return std::unexpected(b.error());
    return std::tuple<A, B>(*a, *b);
}

template <class A, class B, class C>
Result<std::tuple<A, B, C>> combine(const Result<A> &a, const Result<B> &b, const Result<C> &c)
{
    // If b and c both failed, ab already carries b's error and c is not looked at.
    const auto ab = combine(a, b);
    if (!ab)
        return std::unexpected(ab.error());
    if (!c)
        return std::unexpected(c.error());
    return std::tuple_cat(*ab, std::tuple<C>(*c));
}

template <class A, class B, class C, class D>
Result<std::tuple<A, B, C, D>> combine(
    const Result<A> &a, const Result<B> &b, const Result<C> &c, const Result<D> &d)
{
    const auto abc = combine(a, b, c);
    if (!abc)
        return std::unexpected(abc.error());
    if (!d)
        return std::unexpected(d.error());
    return std::tuple_cat(*abc, std::tuple<D>(*d));
}

// result(from:): a value as a success.
template <class T> Result<std::decay_t<T>> result(T &&from)
{
    // The decay makes the result hold its own value: passing an int lvalue gives Result<int>, not
    // a reference.
    return Result<std::decay_t<T>>(std::forward<T>(from));
}

} // namespace Vodoziriru
