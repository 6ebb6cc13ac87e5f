/*
 * Keeps a mutex-guarded list of observers and hands each posted notification to those whose name
 * and sender object match. Posting copies the matches out under the lock and runs or queues their
 * blocks after releasing it, so a block may itself add, remove or post. Observers are shared
 * between the list, the tokens and pending deliveries, and an atomic flag on each stops deliveries
 * that were already copied out when it is removed.
 */
#include "Platform/NotificationCenter.h"

#include "Platform/DispatchQueue.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace Platform {

namespace {

struct Observer
{
    QString name;
    const void *object;
    std::shared_ptr<DispatchQueue> queue;
    NotificationCenter::Block block;
    std::atomic<bool> removed { false };
};

} // namespace

struct NotificationCenter::State
{
    std::mutex mutex;
    std::vector<std::shared_ptr<Observer>> observers;
};

NotificationCenter &NotificationCenter::defaultCenter()
{
    // Allocated and not deleted, so it stays usable while other static objects are being destroyed
    // at exit.
    static auto *center = new NotificationCenter;
    return *center;
}

NotificationCenter::NotificationCenter()
    : m_state(std::make_unique<State>())
{
}

NotificationCenter::~NotificationCenter() = default;

NotificationCenter::Token NotificationCenter::addObserver(const QString &name, const void *object,
                                                          std::shared_ptr<DispatchQueue> queue, Block block)
{
    auto observer = std::make_shared<Observer>();
    observer->name = name;
    observer->object = object;
    observer->queue = std::move(queue);
    observer->block = std::move(block);
    std::lock_guard lock(m_state->mutex);
    m_state->observers.push_back(observer);
    // The token is the observer itself with its type erased, which is why removeObserver can cast
    // it back.
    return observer;
}

void NotificationCenter::removeObserver(const Token &token)
{
    if (!token)
        return;
    auto *target = static_cast<Observer *>(token.get());
    // Set before the list is touched, so a delivery already matched or queued skips its block; a
    // block that is already running is not waited for.
    target->removed = true;
    std::lock_guard lock(m_state->mutex);
    std::erase_if(m_state->observers, [target](const auto &observer) { return observer.get() == target; });
}

void NotificationCenter::post(const Notification &notification)
{
    std::vector<std::shared_ptr<Observer>> matching;
    {
        std::lock_guard lock(m_state->mutex);
        for (const auto &observer : m_state->observers) {
            if (!observer->name.isEmpty() && observer->name != notification.name)
                continue;
            if (observer->object && observer->object != notification.object)
                continue;
            matching.push_back(observer);
        }
    }
    for (const auto &observer : matching) {
        if (!observer->queue) {
            if (!observer->removed)
                observer->block(notification);
            continue;
        }
        observer->queue->async([observer, notification] {
            if (!observer->removed)
                observer->block(notification);
        });
    }
}

void NotificationCenter::post(const QString &name, const void *object, const QVariantMap &userInfo)
{
    post(Notification { name, object, userInfo });
}

} // namespace Platform
