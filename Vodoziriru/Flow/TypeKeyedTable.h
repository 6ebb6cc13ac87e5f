#pragma once

#include "Vodoziriru/Flow/Signal.h"

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <variant>

namespace Vodoziriru::Flow {

// The tables behind a type-keyed bus: one entry per value type, made on first
// use, and one "someone subscribed" notifier per type. Entries are never
// removed; a lock guards both tables, so a bus may be used from several threads.
class TypeKeyedTable
{
public:
    using Notifier = Signal<std::monostate>;

    template <class Entry, class Make> std::shared_ptr<Entry> entry(Make make)
    {
        std::lock_guard guard(m_lock);
        auto &slot = m_entries[typeid(Entry)];
        if (!slot)
            slot = make();
        return std::static_pointer_cast<Entry>(slot);
    }

    // Fires the type's subscribe notifier, if one was asked for.
    void notifySubscribed(std::type_index type)
    {
        std::shared_ptr<Notifier> notifier;
        {
            std::lock_guard guard(m_lock);
            const auto it = m_notifiers.find(type);
            if (it != m_notifiers.end())
                notifier = it->second;
        }
        if (notifier)
            notifier->update(std::monostate());
    }

    std::shared_ptr<Notifier> notifier(std::type_index type, const QueuePtr &queue)
    {
        std::lock_guard guard(m_lock);
        auto &slot = m_notifiers[type];
        if (!slot)
            slot = Notifier::create(queue);
        return slot;
    }

private:
    std::mutex m_lock;
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_entries;
    std::unordered_map<std::type_index, std::shared_ptr<Notifier>> m_notifiers;
};

// A process-wide instance made on first use that callers (tests) may replace.
template <class T> class ReplaceableShared
{
public:
    template <class Make> std::shared_ptr<T> get(Make make)
    {
        std::lock_guard guard(m_lock);
        if (!m_instance)
            m_instance = make();
        return m_instance;
    }
    void set(std::shared_ptr<T> instance)
    {
        std::lock_guard guard(m_lock);
        m_instance = std::move(instance);
    }

private:
    std::mutex m_lock;
    std::shared_ptr<T> m_instance;
};

} // namespace Vodoziriru::Flow
