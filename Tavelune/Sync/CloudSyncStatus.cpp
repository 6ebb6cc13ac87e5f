/*
 * Folds the switch, the availability and the recorded events into one state. bind() and its two
 * subscriptions copy the first two into flags through takeInputs(), while handle() turns events
 * into the busy flag, the last failure and the last sync time. Each of these paths ends in
 * recompute(), which derives the state from the members and signals only a real change.
 * takeInputs() dereferences m_availability, so bind() sets the pointers before it calls it.
 */
#include "Tavelune/Sync/CloudSyncStatus.h"

#include "Tavelune/Stats/StatsLog.h"
#include "Tavelune/Sync/CloudSyncAvailability.h"
#include "Tavelune/Sync/CloudSyncPreference.h"
#include "Tavelune/Sync/RelativeTimeText.h"
#include "Tavelune/Sync/RunningUnitTests.h"
#include "Tavelune/WhatsNew/DiagLog.h"

#include "MoreUI/Localization/Localized.h"

#include "Platform/DispatchQueue.h"

#include <QPointer>

namespace Tavelune {

QString CloudSyncStatus::toString(Failure failure)
{
    switch (failure) {
    case Failure::pushFailed:
        return QStringLiteral("pushFailed");
    case Failure::kvsQuota:
        return QStringLiteral("kvsQuota");
    case Failure::shardUnreadable:
        break;
    }
    return QStringLiteral("shardUnreadable");
}

std::optional<CloudSyncStatus::Failure> CloudSyncStatus::failureFromString(const QString &text)
{
    // Searching through toString() keeps both directions on one set of names. A new Failure has to
    // be added to this list too, or its text gives nullopt.
    for (Failure f : { Failure::pushFailed, Failure::kvsQuota, Failure::shardUnreadable }) {
        if (toString(f) == text)
            return f;
    }
    return std::nullopt;
}

bool CloudSyncStatus::State::operator==(const State &other) const
{
    // Only the payload that belongs to the kind counts: two idle states differ by lastSync, two
    // errors by failure, and the other fields are ignored.
    if (kind != other.kind)
        return false;
    if (kind == Kind::idle)
        return lastSync == other.lastSync;
    if (kind == Kind::error)
        return failure == other.failure;
    return true;
}

QString CloudSyncStatus::State::logText(const QDateTime &now) const
{
    switch (kind) {
    case Kind::idle:
        if (!lastSync)
            return QStringLiteral("idle(never)");
        // Whole seconds, cut toward zero: 12900 ms gives "idle(12 s ago)".
        return QStringLiteral("idle(%1 s ago)").arg(lastSync->msecsTo(now) / 1000);
    case Kind::error:
        return QStringLiteral("error(%1)").arg(toString(failure));
    case Kind::off:
        return QStringLiteral("off");
    case Kind::unavailable:
        return QStringLiteral("unavailable");
    case Kind::starting:
        return QStringLiteral("starting");
    case Kind::syncing:
        break;
    }
    return QStringLiteral("syncing");
}

QString CloudSyncStatus::Event::logText() const
{
    switch (kind) {
    case Kind::failed:
        return QStringLiteral("failed(%1)").arg(toString(failure));
    case Kind::settingsReconciled:
        return QStringLiteral("settingsReconciled");
    case Kind::settingsApplied:
        return QStringLiteral("settingsApplied");
    case Kind::settingsPushed:
        return QStringLiteral("settingsPushed");
    case Kind::pushScheduled:
        return QStringLiteral("pushScheduled");
    case Kind::statsPushed:
        return QStringLiteral("statsPushed");
    case Kind::shardsSeen:
        return QStringLiteral("shardsSeen");
    case Kind::shardMerged:
        break;
    }
    return QStringLiteral("shardMerged");
}

CloudSyncStatus::CloudSyncStatus(Platform::UserDefaults &defaults, Clock clock, bool isInert, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_clock(std::move(clock))
    , m_isInert(isInert)
{
    const double seconds = defaults.doubleValue(lastSyncDateKey());
    // Zero or less counts as never synced. The stored value is in seconds with a fraction, so 1.5
    // becomes 1500 ms.
    if (seconds > 0)
        m_lastSyncDate = QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000), Qt::UTC);
    // m_isEnabled is still false, so this yields off, which equals the initial m_state: nothing is
    // logged or signalled before bind().
    recompute(QStringLiteral("init"));
}

CloudSyncStatus::~CloudSyncStatus()
{
    if (m_availabilityObserver)
        Platform::NotificationCenter::defaultCenter().removeObserver(m_availabilityObserver);
}

CloudSyncStatus &CloudSyncStatus::shared()
{
    static CloudSyncStatus *status = [] {
        // The instance is never deleted, so a reference from shared() stays valid until the
        // process ends.
        auto *made = new CloudSyncStatus(
            Platform::UserDefaults::standard(), [] { return QDateTime::currentDateTimeUtc(); },
            isRunningUnitTests());
        made->bind(CloudSyncPreference::shared(), CloudSyncAvailability::shared());
        return made;
    }();
    return *status;
}

void CloudSyncStatus::takeInputs(bool enabled)
{
    m_isEnabled = enabled;
    m_isSignedIn = m_availability->isSignedIn();
    m_hasContainer = m_availability->containerURL().has_value();
    // Switching off also forgets a running push and the last failure; otherwise switching on again
    // would show an old spinner or error.
    if (!enabled) {
        m_isBusy = false;
        m_lastFailure.reset();
    }
}

void CloudSyncStatus::bind(CloudSyncPreference &preference, CloudSyncAvailability &availability)
{
    // An inert status subscribes to nothing and keeps null pointers, so its state stays off.
    if (m_isInert)
        return;
    m_preference = &preference;
    m_availability = &availability;
    connect(&preference, &CloudSyncPreference::isEnabledChanged, this, [this](bool enabled) {
        takeInputs(enabled);
        recompute(QStringLiteral("preference"));
    });
    takeInputs(preference.isEnabled());
    recompute(QStringLiteral("preference"));

    // The QPointer turns null when this object is destroyed, so a closure still waiting in the
    // main queue then returns without touching it.
    QPointer<CloudSyncStatus> weak(this);
    m_availabilityObserver = Platform::NotificationCenter::defaultCenter().addObserver(
        CloudSyncAvailability::changeNotificationName(), nullptr, nullptr,
        [weak](const Platform::Notification &) {
            auto handle = [weak] {
                if (!weak)
                    return;
                weak->takeInputs(weak->m_preference->isEnabled());
                weak->recompute(QStringLiteral("availability"));
            };
            if (Platform::DispatchQueue::isMainThread())
                handle();
            else
                Platform::DispatchQueue::main()->async(handle);
        });
}

void CloudSyncStatus::record(const Event &event)
{
    if (m_isInert)
        return;
    if (Platform::DispatchQueue::isMainThread()) {
        handle(event);
        return;
    }
    // The event is copied into the closure, because the caller's reference may be gone by the time
    // the main queue runs it.
    QPointer<CloudSyncStatus> weak(this);
    Platform::DispatchQueue::main()->async([weak, event] {
        if (weak)
            weak->handle(event);
    });
}

void CloudSyncStatus::handle(const Event &event)
{
    switch (event.kind) {
    case Event::Kind::pushScheduled:
        // The last failure is kept here, so an error stays on show during a retry until some step
        // succeeds.
        m_isBusy = true;
        break;
    case Event::Kind::failed:
        m_lastFailure = event.failure;
        m_isBusy = false;
        break;
    // Every kind other than pushScheduled and failed counts as a success, even shardsSeen: it ends
    // the busy state, clears the failure and stores a new sync time. A kind added later would land
    // here as well.
    default:
        m_isBusy = false;
        m_lastFailure.reset();
        markSynced();
        break;
    }
    recompute(event.logText());
}

void CloudSyncStatus::recompute(const QString &reason)
{
    State next;
    // The order of the tests is the priority. With a failure recorded and a push scheduled, for
    // example, the result is error, because m_lastFailure is tested before m_isBusy; without a
    // container neither of them shows.
    if (!m_isEnabled)
        next = State::of(State::Kind::off);
    else if (!m_isSignedIn)
        next = State::of(State::Kind::unavailable);
    else if (!m_hasContainer)
        next = State::of(State::Kind::starting);
    else if (m_lastFailure)
        next = State::error(*m_lastFailure);
    else if (m_isBusy)
        next = State::of(State::Kind::syncing);
    else
        next = State::idle(m_lastSyncDate);
    // The same failure twice in a row stops here, with no log line and no signal. A success while
    // idle goes through whenever markSynced() has moved lastSync.
    if (next == m_state)
        return;
    m_state = next;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    qCInfo(lcSync).noquote() << QStringLiteral("status → ") + m_state.logText(now) + QStringLiteral(" ← ")
            + reason;
    if (m_state.kind == State::Kind::error)
        DiagLog::shared().log(QStringLiteral("sync"),
            QStringLiteral("status → error(%1) ← %2").arg(toString(m_state.failure), reason));
    emit stateChanged();
}

void CloudSyncStatus::markSynced()
{
    const QDateTime now = m_clock();
    m_lastSyncDate = now;
    // Seconds as a double, the form the constructor reads back at the next launch.
    m_defaults.setDouble(lastSyncDateKey(), double(now.toMSecsSinceEpoch()) / 1000.0);
}

QString CloudSyncStatus::statusText(
    const std::optional<QDateTime> &lastSync, const QDateTime &now, const MoreUI::Locale &locale)
{
    if (!lastSync)
        return MoreUI::localized(QStringLiteral("prefs_icloud_status_ready"), locale, {});
    return MoreUI::localized(QStringLiteral("prefs_icloud_status_synced.%@"), locale,
        { MoreUI::FormatArgument(relativeTimeText(*lastSync, now, locale)) });
}

} // namespace Tavelune
