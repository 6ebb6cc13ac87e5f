#pragma once

#include "Platform/DispatchQueue.h"

#include <functional>
#include <memory>

namespace Vodoziriru {

// Work-item flags of asyncAfter; accepted for callers that pass them, the host
// queues have none to apply.
enum class DispatchWorkItemFlags { none };

// Whether the calling code runs work of the main queue (or on the main thread).
bool isMainQueue();
// Whether the calling code runs work of the given queue.
bool isCurrent(const std::shared_ptr<Platform::DispatchQueue> &queue);

// asyncAfter(delay:qos:flags:execute:): the work after `delay` seconds.
void asyncAfter(const std::shared_ptr<Platform::DispatchQueue> &queue, double delay, Platform::QoS qos,
    DispatchWorkItemFlags flags, std::function<void()> execute);

// A callback that runs `action` on the queue at most once per `delay` seconds:
// calls made less than `delay` after the last run are served by one run at the
// end of that interval. The first interval starts now. Call it on the queue
// itself or from one serial thread.
std::function<void()> debounce(
    const std::shared_ptr<Platform::DispatchQueue> &queue, double delay, std::function<void()> action);

} // namespace Vodoziriru
