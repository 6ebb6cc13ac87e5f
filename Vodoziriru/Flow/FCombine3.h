#pragma once

#include "Vodoziriru/Flow/Future.h"

#include <memory>
#include <optional>
#include <tuple>

namespace Vodoziriru::Flow {

// The pool's joiner of three futures (Pool::combine): the combined future
// succeeds with all three values once every part succeeded and fails with the
// first failure of any part. The parts are observed on the given queue, else
// on the joiner's own serial queue, which then alone touches the stored values.
template <class A, class B, class C> class FCombine3
{
public:
    explicit FCombine3(std::shared_ptr<Future<std::tuple<A, B, C>>> final)
        : m_queue(Platform::DispatchQueue::makeSerial(QStringLiteral("Combine3.Serial")))
        , m_final(std::move(final))
    { }

    static std::shared_ptr<FCombine3> create(const std::shared_ptr<Future<A>> &first,
        const std::shared_ptr<Future<B>> &second, const std::shared_ptr<Future<C>> &third,
        QueuePtr queue = nullptr, QueuePtr finalQueue = nullptr)
    {
        auto joiner
            = std::make_shared<FCombine3>(Future<std::tuple<A, B, C>>::promise(std::move(finalQueue)));
        const auto self = std::weak_ptr<FCombine3>(joiner);
        const auto on = queue ? queue : joiner->m_queue;
        const auto fail
            = [](FCombine3 &j, const Error &error) { j.m_final->complete(std::unexpected(error)); };
        first->onSuccess(self, on, [](FCombine3 &j, const A &value) {
            j.m_success1 = value;
            j.check();
        });
        first->onFailure(self, on, fail);
        second->onSuccess(self, on, [](FCombine3 &j, const B &value) {
            j.m_success2 = value;
            j.check();
        });
        second->onFailure(self, on, fail);
        third->onSuccess(self, on, [](FCombine3 &j, const C &value) {
            j.m_success3 = value;
            j.check();
        });
        third->onFailure(self, on, fail);
        return joiner;
    }

    const std::shared_ptr<Future<std::tuple<A, B, C>>> & final() const { return m_final; }

private:
    void check()
    {
        if (m_success1 && m_success2 && m_success3)
            m_final->complete(std::tuple<A, B, C>(*m_success1, *m_success2, *m_success3));
    }

    QueuePtr m_queue;
    std::shared_ptr<Future<std::tuple<A, B, C>>> m_final;
    std::optional<A> m_success1;
    std::optional<B> m_success2;
    std::optional<C> m_success3;
};

} // namespace Vodoziriru::Flow
