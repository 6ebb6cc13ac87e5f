#pragma once

#include <any>

namespace Vodoziriru {

// A box for a future kept by a pool; empty until something is put in it.
class FutureRef
{
public:
    std::any ref;
};

} // namespace Vodoziriru
