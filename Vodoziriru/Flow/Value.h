#pragma once

#include "Vodoziriru/Flow/Binding.h"
#include "Vodoziriru/Flow/ObservableObject.h"
#include "Vodoziriru/Flow/Streamed.h"

#include <functional>
#include <memory>

namespace Vodoziriru::Flow {

// An observable object around one value held as a signal on the global
// user-interactive queue. objectWillChange() follows the initial value once,
// shortly after creation, and every later change.
template <class T> class Value : public ObservableObject, public std::enable_shared_from_this<Value<T>>
{
public:
    static std::shared_ptr<Value> create(T value)
    {
        auto object = makeObservable<Value>(std::move(value));
        object->contentSignal()->onUpdate(std::weak_ptr<Value>(object), Platform::DispatchQueue::main(),
            [](Value &v, const T &) { v.sendObjectWillChange(); });
        return object;
    }
    // init(value:block:): made as create(value) does, then configured by the block.
    static std::shared_ptr<Value> create(T value, const std::function<void(Value &)> &block)
    {
        auto object = create(std::move(value));
        block(*object);
        return object;
    }

    T content() const { return m_content.wrappedValue(); }
    void setContent(const T &value) { m_content.setWrappedValue(value); }
    const std::shared_ptr<Signal<T>> &contentSignal() const { return m_content.projectedValue(); }
    Binding<T> asBinding()
    {
        auto self = this->shared_from_this();
        return { [self] { return self->content(); }, [self](const T &v) { self->setContent(v); } };
    }

    explicit Value(T value)
        : m_content(std::move(value))
    { }

private:
    Streamed<T> m_content;
};

} // namespace Vodoziriru::Flow
