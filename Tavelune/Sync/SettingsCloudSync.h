#pragma once

#include "Tavelune/Sync/CloudKeyValueStore.h"
#include "Tavelune/Sync/CloudSyncStatus.h"
#include "Tavelune/Sync/SettingsSyncLocalState.h"
#include "Tavelune/Timer/ConfigFile.h"

#include <QJsonValue>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace Tavelune {

// Keeps the settings record in step between machines field by field. Each
// syncable field lives in the store under "cfg.<field>" as {"v": JSON
// fragment, "t": stamp}; a stamp of 1 or more is the time of the winning
// write, 0.5 and 0.25 rank a never-edited value against the default record.
// A reconcile adopts remote fields that win, publishes local ones that win or
// are missing, writes the adopted fields into the record and announces them.
// Runs only when asked, on the caller's thread.
class SettingsCloudSync final
{
public:
    using Clock = std::function<double()>; // seconds since 1970, UTC
    using Fragments = std::map<QString, QByteArray>;
    using Stamps = SettingsSyncLocalState::Stamps;

    // Where the engine reads and writes the settings record and its outcome.
    struct Surroundings
    {
        std::function<ConfigFile()> readRecord;
        std::function<void(const ConfigFile &)> writeRecord;
        std::function<void(const CloudSyncStatus::Event &)> record;
    };

    struct Outcome
    {
        QStringList applied;
        QStringList pushed;
    };
    struct MergedFields
    {
        ConfigFile record;
        QStringList applied;
        QStringList pushed;
    };
    struct Adoption
    {
        ConfigFile record;
        QStringList applied;
        QStringList skipped;
    };
    struct RemoteEntry
    {
        std::optional<QByteArray> fragment;
        double stamp = 0;
    };
    struct Candidate
    {
        QString field;
        QJsonValue value;
        QByteArray fragment;
        double stamp = 0;
    };

    SettingsCloudSync(std::unique_ptr<CloudKeyValueStore> store,
        std::unique_ptr<SettingsSyncLocalState> state, Clock clock,
        std::optional<std::function<bool()>> isActiveOverride = std::nullopt,
        Surroundings surroundings = sharedSurroundings());

    // Over the sync folder's store and the local state in user defaults.
    static SettingsCloudSync &shared();
    static double wallClock();
    static Surroundings sharedSurroundings();
    static QString didApplyRemoteNotification() { return QStringLiteral("SettingsCloudSync.didApplyRemote"); }
    static QString schemaKey() { return QStringLiteral("cfg.__schema"); }

    bool isActive() const;
    Outcome reconcile();
    MergedFields reconcileFields(double now, const ConfigFile &record);
    Adoption adoptRemote(const QStringList &keys, const ConfigFile &record, double now);
    Adoption adoptOneByOne(const QJsonObject &object, const std::vector<Candidate> &candidates,
        const ConfigFile &record, QStringList skipped);
    void applyRemote(const ConfigFile &record, const QStringList &fields);

    // The record format.
    static const QStringList &excludedFields();
    static const Fragments &defaultFragments();
    static const QStringList &syncableFields();
    static Fragments fragments(const ConfigFile &record);
    RemoteEntry remoteEntry(const QString &field) const;
    void publish(const Fragments &fragments, const Stamps &stamps);
    static double baselineRank(const QString &field, const std::optional<QByteArray> &fragment);
    static QString describeStamp(double stamp);
    // A fragment's JSON value, or none when it is not one JSON value.
    static std::optional<QJsonValue> parseFragment(const QByteArray &fragment);
    // Whether the decoded record holds the candidate's value as it is.
    static bool holds(const ConfigFile &decoded, const Candidate &candidate);

    CloudKeyValueStore &store() { return *m_store; }
    SettingsSyncLocalState &state() { return *m_state; }
    // Called when this machine got a new device id: the store binds its new file.
    std::function<void()> onDeviceIdChanged;

private:
    std::unique_ptr<CloudKeyValueStore> m_store;
    std::unique_ptr<SettingsSyncLocalState> m_state;
    Clock m_clock;
    std::optional<std::function<bool()>> m_isActiveOverride;
    Surroundings m_surroundings;
    bool m_unsavedWrite = false; // a synchronize() after a publish failed
};

} // namespace Tavelune
