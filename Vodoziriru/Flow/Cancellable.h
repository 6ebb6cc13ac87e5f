#pragma once

#include <functional>
#include <utility>

namespace Vodoziriru::Flow {

// A subscription handle: the subscription ends when the handle is destroyed
// or cancel() is called. Keep it in a pool (retain) to tie the two lifetimes.
class Cancellable
{
public:
    explicit Cancellable(std::function<void()> cancel)
        : m_cancel(std::move(cancel))
    { }
    ~Cancellable() { cancel(); }
    Cancellable(const Cancellable &) = delete;
    Cancellable &operator=(const Cancellable &) = delete;

    void cancel()
    {
        if (auto c = std::exchange(m_cancel, nullptr))
            c();
    }

private:
    std::function<void()> m_cancel;
};

} // namespace Vodoziriru::Flow
