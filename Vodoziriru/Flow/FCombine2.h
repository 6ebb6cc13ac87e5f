#pragma once

#include "Vodoziriru/Flow/Future.h"

#include <memory>
#include <optional>
#include <tuple>

namespace Vodoziriru::Flow {

// The pool's joiner of two futures (Pool::combine): the combined future
// succeeds with both values once both parts succeeded and fails with the first
// failure of either part. The parts are observed on the given queue, else on
// the joiner's own serial queue, which then alone touches the stored values.
template <class A, class B> class FCombine2
{
public:
    explicit FCombine2(std::shared_ptr<Future<std::tuple<A, B>>> final)
        : m_queue(Platform::DispatchQueue::makeSerial(QStringLiteral("Combine2.Serial")))
        , m_final(std::move(final))
    { }

    // Subscribing to the parts starts those still pending.
    static std::shared_ptr<FCombine2> create(const std::shared_ptr<Future<A>> &first,
        const std::shared_ptr<Future<B>> &second, QueuePtr queue = nullptr, QueuePtr finalQueue = nullptr)
    {
        auto joiner = std::make_shared<FCombine2>(Future<std::tuple<A, B>>::promise(std::move(finalQueue)));
        const auto self = std::weak_ptr<FCombine2>(joiner);
        const auto on = queue ? queue : joiner->m_queue;
        const auto fail
            = [](FCombine2 &j, const Error &error) { j.m_final->complete(std::unexpected(error)); };
        first->onSuccess(self, on, [](FCombine2 &j, const A &value) {
            j.m_success1 = value;
            j.check();
        });
        first->onFailure(self, on, fail);
        second->onSuccess(self, on, [](FCombine2 &j, const B &value) {
            j.m_success2 = value;
            j.check();
        });
        second->onFailure(self, on, fail);
        return joiner;
    }

    const std::shared_ptr<Future<std::tuple<A, B>>> & final() const { return m_final; }

private:
    void check()
    {
        if (m_success1 && m_success2)
            m_final->complete(std::tuple<A, B>(*m_success1, *m_success2));
    }

    QueuePtr m_queue;
    std::shared_ptr<Future<std::tuple<A, B>>> m_final;
    std::optional<A> m_success1;
    std::optional<B> m_success2;
};

} // namespace Vodoziriru::Flow
