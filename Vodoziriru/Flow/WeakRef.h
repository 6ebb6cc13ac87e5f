#pragma once

#include <QObject>
#include <QPointer>

#include <concepts>
#include <memory>

namespace Vodoziriru::Flow {

// Contexts and targets of subscriptions are held weakly: a std::shared_ptr (or
// std::weak_ptr) becomes a std::weak_ptr, a QObject pointer a QPointer.
// strongRef() gives a pointer-like handle that is null once the object is gone.

template <class C> std::weak_ptr<C> weakRef(const std::shared_ptr<C> &object)
{
    return object;
}

template <class C> std::weak_ptr<C> weakRef(const std::weak_ptr<C> &object)
{
    return object;
}

template <class C>
requires std::derived_from<C, QObject> QPointer<C> weakRef(C *object)
{
    return QPointer<C>(object);
}

template <class C> std::shared_ptr<C> strongRef(const std::weak_ptr<C> &ref)
{
    return ref.lock();
}

template <class C> C *strongRef(const QPointer<C> &ref)
{
    return ref.data();
}

// The object type a context argument refers to.
template <class Ref>
using RefTarget = std::remove_reference_t<decltype(*strongRef(weakRef(std::declval<const Ref &>())))>;

} // namespace Vodoziriru::Flow
