#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Tavelune {

// Keeps a subscription alive; dropping it ends the subscription.
using Cancellable = std::shared_ptr<void>;

// Publish-subscribe without a current value: a value sent reaches the handlers
// subscribed at that moment, in subscription order, inside send(); nobody sees
// it later. Handlers may subscribe or cancel from inside a delivery.
template <class Output>
class PassthroughSubject final : public std::enable_shared_from_this<PassthroughSubject<Output>>
{
public:
    using Handler = std::function<void(const Output &)>;

    void send(const Output &value)
    {
        std::vector<std::shared_ptr<Entry>> entries;
        {
            std::lock_guard guard(m_lock);
            entries = m_entries;
        }
        for (const auto &entry : entries) {
            if (entry->active)
                entry->handler(value);
        }
    }

    [[nodiscard]] Cancellable sink(Handler handler)
    {
        auto entry = std::make_shared<Entry>(std::move(handler));
        {
            std::lock_guard guard(m_lock);
            m_entries.push_back(entry);
        }
        std::weak_ptr<PassthroughSubject> self = this->shared_from_this();
        return std::shared_ptr<void>(nullptr, [self, entry](void *) {
            entry->active = false;
            if (auto subject = self.lock())
                subject->remove(entry);
        });
    }

    size_t subscriberCount() const
    {
        std::lock_guard guard(m_lock);
        return m_entries.size();
    }

private:
    struct Entry
    {
        explicit Entry(Handler h)
            : handler(std::move(h))
        { }
        Handler handler;
        bool active = true;
    };

    void remove(const std::shared_ptr<Entry> &entry)
    {
        std::lock_guard guard(m_lock);
        std::erase(m_entries, entry);
    }

    mutable std::mutex m_lock;
    std::vector<std::shared_ptr<Entry>> m_entries;
};

} // namespace Tavelune
