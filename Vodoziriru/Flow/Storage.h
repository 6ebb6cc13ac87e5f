#pragma once

#include "Vodoziriru/Flow/Pool.h"
#include "Vodoziriru/Locks/LockedVar.h"

#include <QHashFunctions>
#include <QString>

#include <any>
#include <functional>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace Vodoziriru::Flow {

// A cache of lazily made objects, one per object type and identifier string,
// beside the pool that owns their asynchronous work. lazyInit() makes each
// object once, also when threads race for it: a gate per key lets one caller
// make it while the others wait, and the block runs with no other lock held,
// so it may itself ask the storage for other objects.
template <class ID> class Storage
{
public:
    Storage(ID id, std::shared_ptr<Pool> pool)
        : m_id(std::move(id))
        , m_pool(std::move(pool))
    { }

    const ID &id() const { return m_id; }
    const std::shared_ptr<Pool> &pool() const { return m_pool; }

    // The cached object of type T for the identifier, made by block(id, pool)
    // when there is none.
    template <class T, class F> std::shared_ptr<T> lazyInit(const QString &id, F block)
    {
        const Key key { typeid(T), id };
        if (auto found = cached<T>(key))
            return found;
        const auto gate
            = m_gates.item(key, [](const Key &) { return std::make_shared<std::recursive_mutex>(); });
        std::lock_guard making(*gate);
        if (auto found = cached<T>(key))
            return found;
        std::shared_ptr<T> made = block(m_id, m_pool);
        m_items.set(key, std::static_pointer_cast<void>(made));
        return made;
    }

    // Forgets the cached object; the next lazyInit() makes a new one.
    template <class T> void remove(const QString &id) { m_items.set(Key { typeid(T), id }, std::nullopt); }

private:
    struct Key
    {
        std::type_index type;
        QString id;
        bool operator==(const Key &) const = default;
    };
    struct KeyHash
    {
        size_t operator()(const Key &k) const noexcept { return qHashMulti(0, k.type.hash_code(), k.id); }
    };

    template <class T> std::shared_ptr<T> cached(const Key &key) const
    {
        const auto item = m_items.get(key);
        return item ? std::static_pointer_cast<T>(*item) : nullptr;
    }

    ID m_id;
    std::shared_ptr<Pool> m_pool;
    LockedVar<std::unordered_map<Key, std::shared_ptr<void>, KeyHash>> m_items;
    LockedVar<std::unordered_map<Key, std::shared_ptr<std::recursive_mutex>, KeyHash>> m_gates;
};

} // namespace Vodoziriru::Flow
