#pragma once

#include "Vodoziriru/Locks/ThreadSafeAccessClass.h"

namespace Vodoziriru {

// The same locked member access for value types: the operations work on the
// value they are called on. A value type copies its `locker()` handle, so
// copies keep sharing one lock.
template <class Self> using ThreadSafeAccessStruct = ThreadSafeAccessClass<Self>;

} // namespace Vodoziriru
