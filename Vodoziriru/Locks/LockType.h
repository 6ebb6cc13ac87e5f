#pragma once

namespace Vodoziriru {

// The kind of lock a Locked value is built with.
enum class LockType { unfair, recursive };

} // namespace Vodoziriru
