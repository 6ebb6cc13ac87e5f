/*
 * Keeps futures in a locked map by identifier and other objects in a locked list that only grows
 * until the pool ends.
 */
#include "Vodoziriru/Flow/Pool.h"

namespace Vodoziriru::Flow {

Pool::Pool(QueuePtr queue)
    : m_errorPool(ErrorPool::create())
    , m_queue(std::move(queue))
    , m_signals(std::make_shared<SignalsService>(Platform::DispatchQueue::global(Platform::QoS::normal)))
{ }

std::size_t Pool::futureCount() const
{
    return m_dic.read([](const auto &dic) { return dic.size(); });
}

void Pool::retain(std::any object)
{
    m_container.access([&](std::vector<std::any> &list) { list.push_back(std::move(object)); });
}

void Pool::discard(const FutureID &id)
{
    m_dic.set(id, std::nullopt);
}

void Pool::append(const Error &error)
{
    m_errorPool->append(error);
}

void Pool::forwardErrors(const std::shared_ptr<ErrorFlow> &to)
{
    // The handler holds the target weakly, so forwarding does not extend its lifetime; once it is
    // gone, errors are no longer passed on.
    m_errorPool->recentError()->onUpdate([weak = std::weak_ptr<ErrorFlow>(to)](const Error &error) {
        if (const auto target = weak.lock())
            target->append(error);
    });
}

std::shared_ptr<Future<std::monostate>> Pool::starter(const QueuePtr &queue)
{
    // Succeeds with an empty value, giving the makers that take a context a first step to chain
    // from.
    return retain(Future<std::monostate>::create(resolve(queue), [] { return Result<std::monostate>(); }));
}

} // namespace Vodoziriru::Flow
