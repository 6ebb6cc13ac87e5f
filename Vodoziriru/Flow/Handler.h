#pragma once

#include "Vodoziriru/Flow/Queue.h"

#include <functional>
#include <memory>

namespace Vodoziriru {

// One subscriber of a signal or a future: a block and the queue it runs on.
// call() only schedules the block; the scheduled work holds the handler
// weakly, so once its owner (the signal or future) is gone nothing runs.
template <class T> class Handler : public std::enable_shared_from_this<Handler<T>>
{
public:
    using Block = std::function<void(const T &)>;

    Handler(Flow::QueuePtr queue, Block block)
        : m_queue(std::move(queue))
        , m_block(std::move(block))
    { }

    const Flow::QueuePtr &queue() const { return m_queue; }

    void call(const T &value)
    {
        m_queue->async([weak = this->weak_from_this(), value] {
            if (const auto self = weak.lock())
                self->m_block(value);
        });
    }

private:
    Flow::QueuePtr m_queue;
    Block m_block;
};

} // namespace Vodoziriru
