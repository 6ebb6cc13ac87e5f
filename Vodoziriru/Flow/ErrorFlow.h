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

} // namespace Vodoziriru
