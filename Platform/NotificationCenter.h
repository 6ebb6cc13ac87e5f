#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace Platform {

class DispatchQueue;

// A notification: a name, the object it is about (compared by address, may be
// null) and a user-info dictionary.
struct Notification
{
    QString name;
    const void *object = nullptr;
    QVariantMap userInfo;
};

// Named in-process notifications. An observer is a block for a name (empty:
// every name) and optionally one sender object; it is removed by the token that
// addObserver returns (dropping the token does not remove it). Delivery runs
// on the posting thread, or asynchronously on the observer's queue when one was
// given.
class NotificationCenter
{
public:
    using Block = std::function<void(const Notification &)>;
    using Token = std::shared_ptr<void>;

    static NotificationCenter &defaultCenter();

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter &) = delete;
    NotificationCenter &operator=(const NotificationCenter &) = delete;

    Token addObserver(const QString &name, const void *object, std::shared_ptr<DispatchQueue> queue, Block block);
    void removeObserver(const Token &token);

    void post(const Notification &notification);
    void post(const QString &name, const void *object = nullptr, const QVariantMap &userInfo = {});

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace Platform
