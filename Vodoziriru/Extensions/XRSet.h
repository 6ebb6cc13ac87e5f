#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <QHashFunctions>
#include <QString>

#include <any>
#include <optional>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace Vodoziriru::XR {

// A value holding at most one value per kind: values of different types side
// by side, each found again by its type, and values filed under a name. Type
// keys (the hash of the static type) and name keys (the hash of the name) share
// one key space, so a colliding type and name share an entry. Every with()
// returns a new set and leaves its receiver unchanged.
struct Set
{
    std::unordered_map<qint64, std::any> objects;

    Set() = default;
    // A set holding the value under its type's key.
    template <class T>
    requires(!std::same_as<std::remove_cvref_t<T>, Set>) explicit Set(const T &value)
    {
        objects.emplace(typeKey<T>(), value);
    }

    // A copy holding the value under its type's key.
    template <class T> Set with(const T &value) const
    {
        Set copy = *this;
        copy.objects.insert_or_assign(typeKey<T>(), std::any(value));
        return copy;
    }

    // A copy holding the value under the name's key.
    template <class T> Set with(const QString &name, const T &value) const
    {
        Set copy = *this;
        copy.objects.insert_or_assign(nameKey(name), std::any(value));
        return copy;
    }

    // A copy holding the result's value, or the result's error.
    template <class T> Result<Set> with(const Result<T> &value) const
    {
        if (!value)
            return std::unexpected(value.error());
        return with(*value);
    }

    template <class T> Result<Set> with(const QString &name, const Result<T> &value) const
    {
        if (!value)
            return std::unexpected(value.error());
        return with(name, *value);
    }

    // The value stored by type T. For an optional type a missing entry is no
    // value; for any other type a missing entry, or one holding another type,
    // reads as a value-initialised T.
    template <class T> T get() const { return read<T>(typeKey<T>()); }

    // The value filed under the name, read as a T (same rules as get()).
    template <class T> T get(const QString &name) const { return read<T>(nameKey(name)); }

    template <class T> static qint64 typeKey() { return qint64(typeid(T).hash_code()); }
    static qint64 nameKey(const QString &name) { return qint64(qHash(name)); }

private:
    template <class T> T read(qint64 key) const
    {
        const auto it = objects.find(key);
        if (it == objects.end())
            return T {};
        if (const T *value = std::any_cast<T>(&it->second))
            return *value;
        return T {};
    }
};

} // namespace Vodoziriru::XR
