#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace Platform {
class DispatchQueue;
}

namespace Tavelune {

// Whether there is a sync identity and, once there is, the container folder.
// Made, it only starts listening for identity changes: nothing is read until
// the first change is reported. A lookup that finds no container is retried
// 5 s later, at most three times; finding one restores the budget.
class CloudSyncAvailability final : public QObject
{
    Q_OBJECT
public:
    static constexpr int retryBudget = 3;
    static constexpr std::chrono::seconds retryInterval { 5 };

    // What the availability asks of the system.
    struct Environment
    {
        std::function<bool()> hasIdentity;
        std::function<std::optional<QString>()> lookupContainer; // runs on the resolve queue
        // Runs the work on the main thread after the delay.
        std::function<void(std::chrono::milliseconds, std::function<void()>)> after;
    };

    explicit CloudSyncAvailability(Environment environment, QObject *parent = nullptr);
    ~CloudSyncAvailability() override;

    // Made on first use over the sync container, whose watching it starts.
    static CloudSyncAvailability &shared();
    static bool sharedExists();
    static QString changeNotificationName()
    {
        return QStringLiteral("Tavelune.CloudSyncAvailabilityDidChange");
    }

    bool isSignedIn() const { return m_isSignedIn; }
    const std::optional<QString> &containerURL() const { return m_containerURL; }
    bool isResolving() const { return m_isResolving; }
    int containerRetriesLeft() const { return m_containerRetriesLeft; }

    void refresh();
    void identityDidChange();

signals:
    void changed(); // after every published change

private:
    void lookupFinished(const std::optional<QString> &url);
    void publishChange();

    Environment m_env;
    std::shared_ptr<Platform::DispatchQueue> m_resolveQueue;
    bool m_isSignedIn = false;
    std::optional<QString> m_containerURL;
    bool m_isResolving = false;
    int m_containerRetriesLeft = retryBudget;
};

} // namespace Tavelune
