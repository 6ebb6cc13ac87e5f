/*
 * Records each error in a locked list and publishes it through a replaying signal, which also
 * feeds other sinks.
 */
#include "Vodoziriru/Flow/ErrorPool.h"

namespace Vodoziriru {

ErrorPool::ErrorPool()
    : m_recentError(Flow::Signal<Error>::create(Platform::DispatchQueue::main()))
{ }

void ErrorPool::clearRecent()
{
    // Empties only the replay; errors() keeps the full list.
    m_recentError->clearBuffer();
}

void ErrorPool::append(const Error &error)
{
    // Listed before it is published, so subscribers find it in errors().
    m_errors.access([&](std::vector<Error> &list) { list.push_back(error); });
    m_recentError->update(error);
}

void ErrorPool::forwardErrors(const std::shared_ptr<ErrorFlow> &to)
{
    m_recentError->onUpdate([weak = std::weak_ptr<ErrorFlow>(to)](const Error &error) {
        if (const auto target = weak.lock())
            target->append(error);
    });
}

} // namespace Vodoziriru
