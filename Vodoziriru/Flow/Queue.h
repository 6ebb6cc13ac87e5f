#pragma once

#include "Platform/DispatchQueue.h"

#include <memory>

namespace Vodoziriru::Flow {

// How the flow types name a dispatch queue; a null queue means "the object's
// own queue" wherever an operation takes an optional one.
using QueuePtr = std::shared_ptr<Platform::DispatchQueue>;

} // namespace Vodoziriru::Flow
