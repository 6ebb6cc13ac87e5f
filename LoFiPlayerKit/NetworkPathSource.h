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

    // QNetworkInformation's reachability: online (or not known) is satisfied;
    // without a backend the path always counts as satisfied.
    static std::unique_ptr<NetworkPathSource> system();
};

} // namespace LoFiPlayerKit
