#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <functional>

namespace Vodoziriru::Flow {

// How a document reads and writes its content.
template <class T> struct IO
{
    std::function<Result<T>()> read;
    std::function<Result<void>(const T &)> write;

    Result<T> readContent() const { return read(); }
    // write(content:)
    Result<void> writeContent(const T &content) const { return write(content); }
};

} // namespace Vodoziriru::Flow
