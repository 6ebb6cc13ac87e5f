#pragma once

#include "Vodoziriru/Flow/Signal.h"

#include <memory>
#include <optional>
#include <tuple>

namespace Vodoziriru::Flow {

// The pool's latest-value joiner of two signals (Pool::combineLatest): once
// both inputs have delivered, every value of either input sends the pair of the
// newest values. Inputs are handled one at a time on the joiner's own serial
// queue, which alone touches the stored values.
template <class A, class B> class SCombineLatest2
{
public:
    SCombineLatest2()
        : m_queue(Platform::DispatchQueue::makeSerial(QStringLiteral("SCombine2.Serial")))
        , m_siganl(Signal<std::tuple<A, B>>::create(Platform::DispatchQueue::global()))
    { }

    // Subscribes to the inputs in argument order; an input that holds a value
    // delivers it at once (on the joiner's queue).
    static std::shared_ptr<SCombineLatest2> create(
        const std::shared_ptr<Signal<A>> &first, const std::shared_ptr<Signal<B>> &second)
    {
        auto joiner = std::make_shared<SCombineLatest2>();
        const auto self = std::weak_ptr<SCombineLatest2>(joiner);
        first->onUpdate(self, joiner->m_queue, [](SCombineLatest2 &j, const A &value) {
            j.m_update1 = value;
            j.check();
        });
        second->onUpdate(self, joiner->m_queue, [](SCombineLatest2 &j, const B &value) {
            j.m_update2 = value;
            j.check();
        });
        return joiner;
    }

    const std::shared_ptr<Signal<std::tuple<A, B>>> &siganl() const { return m_siganl; }

private:
    void check()
    {
        if (m_update1 && m_update2)
            m_siganl->update({ *m_update1, *m_update2 });
    }

    QueuePtr m_queue;
    std::shared_ptr<Signal<std::tuple<A, B>>> m_siganl;
    std::optional<A> m_update1;
    std::optional<B> m_update2;
};

} // namespace Vodoziriru::Flow
