#pragma once

#include "MoreUI/Localization/Locale.h"

#include "Platform/NotificationCenter.h"
#include "Platform/UserDefaults.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <optional>

namespace Tavelune {

class CloudSyncAvailability;
class CloudSyncPreference;

// The one summary of sync that the settings window shows: off, unavailable,
// starting, syncing, failed or idle since the last successful sync, derived
// from the switch, the availability and the events the engines record. The
// time of the last successful sync survives launches ("sync.lastSyncDate").
// Main thread, except record(). Inert under the test harness.
class CloudSyncStatus final : public QObject
{
    Q_OBJECT
public:
    enum class Failure { pushFailed, kvsQuota, shardUnreadable };
    static QString toString(Failure failure);
    static std::optional<Failure> failureFromString(const QString &text);

    struct State
    {
        enum class Kind { idle, error, off, unavailable, starting, syncing };
        Kind kind = Kind::off;
        std::optional<QDateTime> lastSync; // idle only
        Failure failure = Failure::pushFailed; // error only

        static State idle(std::optional<QDateTime> lastSync)
        {
            return { Kind::idle, std::move(lastSync), {} };
        }
        static State error(Failure f) { return { Kind::error, std::nullopt, f }; }
        static State of(Kind kind) { return { kind, std::nullopt, {} }; }
        bool operator==(const State &other) const;
        QString logText(const QDateTime &now) const;
    };

    struct Event
    {
        enum class Kind {
            failed,
            settingsReconciled,
            settingsApplied,
            settingsPushed,
            pushScheduled,
            statsPushed,
            shardsSeen,
            shardMerged
        };
        Kind kind;
        Failure failure = Failure::pushFailed; // failed only

        static Event failed(Failure f) { return { Kind::failed, f }; }
        QString logText() const;
    };

    using Clock = std::function<QDateTime()>;

    CloudSyncStatus(Platform::UserDefaults &defaults, Clock clock, bool isInert, QObject *parent = nullptr);
    ~CloudSyncStatus() override;

    // Made on first use over the standard defaults and the shared switch and availability.
    static CloudSyncStatus &shared();
    static QString lastSyncDateKey() { return QStringLiteral("sync.lastSyncDate"); }

    void bind(CloudSyncPreference &preference, CloudSyncAvailability &availability);

    const State &state() const { return m_state; }
    const std::optional<QDateTime> &lastSyncDate() const { return m_lastSyncDate; }

    // Callable from any thread; handled on the main thread.
    void record(const Event &event);

    // The idle text: ready, or synced some time ago, in the locale's language.
    static QString statusText(
        const std::optional<QDateTime> &lastSync, const QDateTime &now, const MoreUI::Locale &locale);

signals:
    void stateChanged();

private:
    void handle(const Event &event);
    void recompute(const QString &reason);
    void markSynced();
    void takeInputs(bool enabled);

    Platform::UserDefaults &m_defaults;
    Clock m_clock;
    const bool m_isInert;
    State m_state;
    std::optional<QDateTime> m_lastSyncDate;
    bool m_isEnabled = false;
    bool m_isSignedIn = false;
    bool m_hasContainer = false;
    bool m_isBusy = false;
    std::optional<Failure> m_lastFailure;
    CloudSyncPreference *m_preference = nullptr;
    CloudSyncAvailability *m_availability = nullptr;
    Platform::NotificationCenter::Token m_availabilityObserver;
};

} // namespace Tavelune
