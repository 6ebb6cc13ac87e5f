/*
 * Keeps the sign-in state and the sync folder up to date and tells listeners about them. refresh()
 * reads the identity and, when signed in, looks the folder up on a serial queue; the result
 * returns through the main queue to lookupFinished(), which stores it, publishes it and may plan a
 * retry. The members are changed on the main thread, while the worker gets copies.
 */
#include "Tavelune/Sync/CloudSyncAvailability.h"

#include "Tavelune/Stats/StatsLog.h"

#include "Platform/DispatchQueue.h"
#include "Platform/NotificationCenter.h"
#include "Platform/UbiquityContainer.h"

#include <QPointer>
#include <QTimer>

namespace Tavelune {

namespace {

// Lets sharedExists() answer without creating the shared object.
bool s_sharedMade = false;

} // namespace

CloudSyncAvailability::CloudSyncAvailability(Environment environment, QObject *parent)
    : QObject(parent)
    , m_env(std::move(environment))
    , m_resolveQueue(Platform::DispatchQueue::makeSerial(
          QStringLiteral("Tavelune.CloudSync.availability"), Platform::QoS::utility))
{ }

CloudSyncAvailability::~CloudSyncAvailability() = default;

CloudSyncAvailability &CloudSyncAvailability::shared()
{
    // Made once and not deleted, so it outlives every user of the reference.
    static CloudSyncAvailability *availability = [] {
        Platform::UbiquityContainer &container = Platform::UbiquityContainer::shared();
        Environment env;
        env.hasIdentity = [&container] { return container.identityToken().has_value(); };
        // Read here once; the lookup carries its own copy of the path to the resolve queue.
        const QString path = container.path();
        env.lookupContainer = [path] { return Platform::UbiquityContainer::check(path).folder; };
        env.after = [](std::chrono::milliseconds delay, std::function<void()> work) {
            QTimer::singleShot(delay, QCoreApplication::instance(), std::move(work));
        };
        auto *made = new CloudSyncAvailability(std::move(env));
        QObject::connect(
            &container, &Platform::UbiquityContainer::folderRejected, made, [](const QString &reason) {
                qCInfo(lcSync).noquote()
                    << QStringLiteral("availability: папка синхронизации не принята: ") + reason;
            });
        QObject::connect(&container, &Platform::UbiquityContainer::identityDidChange, made,
            &CloudSyncAvailability::identityDidChange);
        // Started after both connections, so a signal sent during the start is not missed.
        container.startWatching();
        s_sharedMade = true;
        return made;
    }();
    return *availability;
}

bool CloudSyncAvailability::sharedExists()
{
    return s_sharedMade;
}

void CloudSyncAvailability::refresh()
{
    const bool signedIn = m_env.hasIdentity();
    // The flag is stored before the signal, and listeners hear of the sign-in before the folder is
    // known.
    if (signedIn != m_isSignedIn) {
        m_isSignedIn = signedIn;
        emit changed();
    }
    if (signedIn) {
        // One lookup at a time: a second call relies on the result of the running one.
        if (m_isResolving)
            return;
        m_isResolving = true;
        // The object may be gone before the lookup ends. The worker only passes the pointer on; it
        // is tested on the main queue.
        QPointer<CloudSyncAvailability> weak(this);
        m_resolveQueue->async([weak, lookup = m_env.lookupContainer] {
            const std::optional<QString> url = lookup();
            Platform::DispatchQueue::main()->async([weak, url] {
                if (weak)
                    weak->lookupFinished(url);
            });
        });
        return;
    }
    if (m_containerURL) {
        m_containerURL.reset();
        emit changed();
    }
    publishChange();
}

void CloudSyncAvailability::lookupFinished(const std::optional<QString> &url)
{
    // Cleared first, so a listener that calls refresh() from changed() can start a new lookup.
    m_isResolving = false;
    if (url != m_containerURL) {
        m_containerURL = url;
        emit changed();
    }
    publishChange();
    if (url) {
        m_containerRetriesLeft = retryBudget;
        return;
    }
    // From a budget of 3, misses leave 2, 1 and 0, each planning a retry. The fourth miss in a row
    // stops here.
    if (m_containerRetriesLeft <= 0)
        return;
    --m_containerRetriesLeft;
    qCInfo(lcSync).noquote() << QStringLiteral(
        "availability: контейнер ещё не поднялся, повтор через %1 с (осталось попыток: %2)")
                                    .arg(qint64(retryInterval.count()))
                                    .arg(m_containerRetriesLeft);
    QPointer<CloudSyncAvailability> weak(this);
    m_env.after(retryInterval, [weak] {
        if (weak)
            weak->refresh();
    });
}

void CloudSyncAvailability::publishChange()
{
    qCInfo(lcSync).noquote() << QStringLiteral("availability signedIn=%1 container=%2")
                                    .arg(m_isSignedIn ? QStringLiteral("true") : QStringLiteral("false"),
                                        m_containerURL ? *m_containerURL : QStringLiteral("nil"));
    // Runs after every finished lookup, even one that changed nothing, so listeners must accept
    // repeats.
    Platform::NotificationCenter::defaultCenter().post(changeNotificationName(), this);
    emit changed();
}

void CloudSyncAvailability::identityDidChange()
{
    qCInfo(lcSync).noquote() << QStringLiteral("availability: iCloud identity changed");
    QPointer<CloudSyncAvailability> weak(this);
    Platform::DispatchQueue::main()->async([weak] {
        if (!weak)
            return;
        // A lookup already running makes refresh() return early, but its miss then draws on the
        // restored budget.
        weak->m_containerRetriesLeft = retryBudget;
        weak->refresh();
    });
}

} // namespace Tavelune
