#pragma once

#include "Vodoziriru/Locks/LockedVar.h"

#include <functional>
#include <unordered_map>

namespace Vodoziriru {

// A get-or-create dictionary behind one lock: a missing key is filled by the
// factory, which runs while the lock is held (so it must not use the same
// dictionary) and therefore runs once per key.
template <class K, class V> class SafeDictionary
{
public:
    explicit SafeDictionary(std::function<V(const K &)> factory)
        : m_factory(std::move(factory))
    { }

    V operator[](const K &key) { return m_dic.item(key, m_factory); }
    void set(const K &key, V value) { m_dic.set(key, std::move(value)); }

private:
    LockedVar<std::unordered_map<K, V>> m_dic;
    std::function<V(const K &)> m_factory;
};

} // namespace Vodoziriru
