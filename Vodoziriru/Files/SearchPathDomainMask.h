#pragma once

namespace Vodoziriru {

// Whose copy of a standard folder is meant: the user's own, this machine's
// local additions, the network's or the system's.
enum class SearchPathDomainMask {
    userDomainMask = 1,
    localDomainMask = 2,
    networkDomainMask = 4,
    systemDomainMask = 8
};

} // namespace Vodoziriru
