#pragma once

#include "Vodoziriru/Flow/Signal.h"

#include <memory>
#include <optional>
#include <tuple>

namespace Vodoziriru::Flow {

// The pool's latest-value joiner of three signals (Pool::combineLatest): once
// every input has delivered, each value of any input sends the triple of the
// newest values. Inputs are handled one at a time on the joiner's own serial
// queue, which alone touches the stored values.
template <class A, class B, class C> class SCombineLatest3
{
public:
    SCombineLatest3()
        : m_queue(Platform::DispatchQueue::makeSerial(QStringLiteral("SCombine3.Serial")))
        , m_signal(Signal<std::tuple<A, B, C>>::create(Platform::DispatchQueue::global()))
    { }

    static std::shared_ptr<SCombineLatest3> create(const std::shared_ptr<Signal<A>> &first,
        const std::shared_ptr<Signal<B>> &second, const std::shared_ptr<Signal<C>> &third)
    {
        auto joiner = std::make_shared<SCombineLatest3>();
        const auto self = std::weak_ptr<SCombineLatest3>(joiner);
        first->onUpdate(self, joiner->m_queue, [](SCombineLatest3 &j, const A &value) {
            j.m_update1 = value;
            j.check();
        });
        second->onUpdate(self, joiner->m_queue, [](SCombineLatest3 &j, const B &value) {
            j.m_update2 = value;
            j.check();
        });
        third->onUpdate(self, joiner->m_queue, [](SCombineLatest3 &j, const C &value) {
            j.m_update3 = value;
            j.check();
        });
        return joiner;
    }

    const std::shared_ptr<Signal<std::tuple<A, B, C>>> &signal() const { return m_signal; }

private:
    void check()
    {
        if (m_update1 && m_update2 && m_update3)
            m_signal->update({ *m_update1, *m_update2, *m_update3 });
    }

    QueuePtr m_queue;
    std::shared_ptr<Signal<std::tuple<A, B, C>>> m_signal;
    std::optional<A> m_update1;
    std::optional<B> m_update2;
    std::optional<C> m_update3;
};

} // namespace Vodoziriru::Flow
