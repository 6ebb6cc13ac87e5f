#pragma once

#include <functional>
#include <memory>

namespace LoFiPlayerKit {

// Tells whether the machine has a usable network path. The update handler
// runs on the main thread, first with the status at start and then on every
// change the system reports.
class NetworkPathSource
{
public:
    using Handler = std::function<void(bool satisfied)>;

    virtual ~NetworkPathSource() = default;
    virtual void start(Handler handler) = 0;

    // The kernel's routes: satisfied while a running interface carries a
    // default route, or always where the routes cannot be read.
    static std::unique_ptr<NetworkPathSource> system();
};

} // namespace LoFiPlayerKit
