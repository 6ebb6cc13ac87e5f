/*
 * Holds the signal pool in a function-local static, whose first initialisation is thread-safe.
 */
#include "MoreUI/Prelude/PreludeSignals.h"

namespace MoreUI {

const std::shared_ptr<Vodoziriru::Flow::Pool> &preludeSignalPool()
{
    static const auto pool
        = Vodoziriru::Flow::Pool::create(Platform::DispatchQueue::global(Platform::QoS::normal));
    return pool;
}

} // namespace MoreUI
