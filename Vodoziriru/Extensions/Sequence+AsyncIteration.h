#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <QThreadPool>

#include <functional>
#include <memory>
#include <ranges>
#include <vector>

// Sequential asynchronous iteration. The body gets one element and a `done`
// callback that it calls once when its work on that element is over; the next
// element is taken only then, so calls of the body never overlap. The walk
// runs on Qt's global thread pool when it starts and after every `done`, never
// on the caller's thread; the body may hand its work anywhere.
//
// Two forms, told apart by the completion handler:
// - completion(): done() takes nothing; completion runs after the last element.
// - completion(Result<void>): done(Result<void>) may report an error, which
//   ends the walk (later elements are not visited) and goes to the completion.
namespace Vodoziriru {

namespace detail {

template <class E, class Body, class Completion>
class AsyncWalk : public std::enable_shared_from_this<AsyncWalk<E, Body, Completion>>
{
public:
    static constexpr bool fails = std::is_invocable_v<Completion &, Result<void>>;

    AsyncWalk(std::vector<E> elements, Body body, Completion completion)
        : m_elements(std::move(elements))
        , m_body(std::move(body))
        , m_completion(std::move(completion))
    { }

    void schedule()
    {
        QThreadPool::globalInstance()->start([self = this->shared_from_this()] { self->run(); });
    }

private:
    void run()
    {
        if (m_next == m_elements.size()) {
            if constexpr (fails)
                m_completion(Result<void>());
            else
                m_completion();
            return;
        }
        const E &element = m_elements[m_next++];
        auto self = this->shared_from_this();
        if constexpr (fails) {
            m_body(element, std::function<void(Result<void>)>([self](Result<void> outcome) {
                if (outcome)
                    self->schedule();
                else
                    self->m_completion(std::move(outcome));
            }));
        } else {
            m_body(element, std::function<void()>([self] { self->schedule(); }));
        }
    }

    std::vector<E> m_elements;
    size_t m_next = 0;
    Body m_body;
    Completion m_completion;
};

} // namespace detail

template <std::ranges::input_range Seq, class Body, class Completion>
void forEachAsync(const Seq &sequence, Body body, Completion completion)
{
    using E = std::ranges::range_value_t<Seq>;
    auto walk = std::make_shared<detail::AsyncWalk<E, Body, Completion>>(
        std::vector<E>(std::ranges::begin(sequence), std::ranges::end(sequence)), std::move(body),
        std::move(completion));
    walk->schedule();
}

// The same walk, for bodies that need not be callable from any thread: C++
// makes no such distinction.
template <std::ranges::input_range Seq, class Body, class Completion>
void forEachAsync1(const Seq &sequence, Body body, Completion completion)
{
    forEachAsync(sequence, std::move(body), std::move(completion));
}

} // namespace Vodoziriru
