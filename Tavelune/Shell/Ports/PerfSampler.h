#pragma once

#include "Tavelune/Timer/Ports/SharedPort.h"

namespace Tavelune {

// The performance sampler for the diagnostic report, started at launch.
class PerfSampler
{
public:
    virtual ~PerfSampler() = default;

    static PerfSampler &shared() { return SharedPort<PerfSampler>::get(); }
    static void setShared(std::shared_ptr<PerfSampler> sampler) { SharedPort<PerfSampler>::set(std::move(sampler)); }

    // Starts the repeating sample unless it runs already.
    virtual void start() { }
};

} // namespace Tavelune
