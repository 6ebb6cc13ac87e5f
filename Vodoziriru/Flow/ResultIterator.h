#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <optional>
#include <vector>

namespace Vodoziriru {

// A source of items that may fail: next() gives an item, nothing at the end,
// or an error. all() collects the items up to the end, or gives the first error.
template <class Success> class ResultIterator
{
public:
    virtual ~ResultIterator() = default;
    virtual Result<std::optional<Success>> next() = 0;

    Result<std::vector<Success>> all()
    {
        std::vector<Success> items;
        for (;;) {
            auto item = next();
            if (!item)
                return std::unexpected(std::move(item.error()));
            if (!*item)
                return items;
            items.push_back(std::move(**item));
        }
    }
};

} // namespace Vodoziriru
