#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <memory>

namespace Vodoziriru {

// A sink for errors of asynchronous work. Sinks live in std::shared_ptr and are
// held weakly by whoever forwards errors to them.
class ErrorFlow
{
public:
    virtual ~ErrorFlow() = default;
    virtual void append(const Error &error) = 0;
    // Passes the current recent error, if any, and every later one to the target.
    virtual void forwardErrors(const std::shared_ptr<ErrorFlow> &to) = 0;
};

// failing(into:): a failure's error goes to the sink (none when the sink is
// null); the result is returned unchanged either way.
template <class T> const Result<T> &failing(const Result<T> &result, ErrorFlow *into)
{
    if (!result && into)
        into->append(result.error());
    return result;
}

template <class T> const Result<T> &failing(const Result<T> &result, const std::shared_ptr<ErrorFlow> &into)
{
    return failing(result, into.get());
}

template <class T> const Result<T> &failing(const Result<T> &result, ErrorFlow &into)
{
    return failing(result, &into);
}

} // namespace Vodoziriru
