/*
 * Merges the local settings record with a key-value store field by field; a store entry holds a
 * fragment "v" and a stamp "t". reconcile() calls reconcileFields(), which first lets
 * adoptRemote() take the remote fields that win and then publishes the local ones that do; after
 * that, applyRemote() writes the merged record and notifies. Stamps of 1 or more are treated as
 * edit times in seconds, lower ones as baseline ranks, so an edit beats a baseline. m_state keeps
 * the stamps and a snapshot of fragments, and both must move together with the adopted values.
 */
#include "Tavelune/Sync/SettingsCloudSync.h"

#include "Tavelune/Stats/StatsLog.h"
#include "Tavelune/Sync/CloudSyncAvailability.h"
#include "Tavelune/Sync/CloudSyncPreference.h"
#include "Tavelune/Sync/RunningUnitTests.h"
#include "Tavelune/Sync/SyncDeviceId.h"
#include "Tavelune/Sync/UbiquitousKeyValueStore.h"
#include "Tavelune/WhatsNew/DiagLog.h"

#include "Platform/NotificationCenter.h"
#include "Platform/UbiquityContainer.h"

#include <QDateTime>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tavelune {

namespace {

// A store key is this prefix plus the field name; reconciling passes over keys without it.
const QString enginePrefix = QStringLiteral("cfg.");

void syncLine(const QString &line)
{
    qCInfo(lcSync).noquote() << line;
}

// The stamp a local value gets to win over a remote one stamped `remote`.
double stampAbove(double now, double remote)
{
    // nextafter() gives the next double above `remote`, so the result is greater even when this
    // machine's clock is behind: now 100 and remote 250 gives just over 250, while now 300 gives
    // 300.
    return std::max(now, std::nextafter(remote, std::numeric_limits<double>::infinity()));
}

// A record that decodes but does not hold a candidate's value is refused as well. `out` is written
// only on success, so a failed try leaves the caller's record as it was.
bool decodeHolding(
    const QJsonObject &object, const std::vector<SettingsCloudSync::Candidate> &candidates, ConfigFile &out)
{
    ConfigFile decoded;
    if (!fromJson(object, decoded))
        return false;
    for (const SettingsCloudSync::Candidate &candidate : candidates) {
        if (!SettingsCloudSync::holds(decoded, candidate))
            return false;
    }
    out = std::move(decoded);
    return true;
}

} // namespace

SettingsCloudSync::SettingsCloudSync(std::unique_ptr<CloudKeyValueStore> store,
    std::unique_ptr<SettingsSyncLocalState> state, Clock clock,
    std::optional<std::function<bool()>> isActiveOverride, Surroundings surroundings)
    : m_store(std::move(store))
    , m_state(std::move(state))
    , m_clock(std::move(clock))
    , m_isActiveOverride(std::move(isActiveOverride))
    , m_surroundings(std::move(surroundings))
{ }

SettingsCloudSync::Surroundings SettingsCloudSync::sharedSurroundings()
{
    // The shared status is looked up when an event is recorded, so making the engine does not
    // create it.
    return { [] { return ConfigFile::stored(); },
        [](const ConfigFile &record) { ConfigFile::setStored(record); },
        [](const CloudSyncStatus::Event &event) { CloudSyncStatus::shared().record(event); } };
}

SettingsCloudSync &SettingsCloudSync::shared()
{
    static SettingsCloudSync *engine = [] {
        auto store = std::make_unique<UbiquitousKeyValueStore>(
            [] {
                const CloudSyncAvailability &availability = CloudSyncAvailability::shared();
                return availability.containerURL() ? Platform::UbiquityContainer::shared().containerUrl()
                                                   : std::nullopt;
            },
            [] { return syncDeviceId(); });
        // Taken before the store moves into the engine, which keeps it and is never deleted, so
        // rebind() can still be called through this pointer later.
        UbiquitousKeyValueStore *kvs = store.get();
        auto *made = new SettingsCloudSync(std::move(store),
            std::make_unique<SettingsSyncDefaultsState>(Platform::UserDefaults::standard()), &wallClock);
        made->onDeviceIdChanged = [kvs] { kvs->rebind(); };
        return made;
    }();
    return *engine;
}

double SettingsCloudSync::wallClock()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

bool SettingsCloudSync::isActive() const
{
    // An override replaces all the conditions below, the test harness check included.
    if (m_isActiveOverride)
        return (*m_isActiveOverride)();
    return CloudSyncPreference::shared().isEnabled() && CloudSyncAvailability::shared().isSignedIn()
        && !isRunningUnitTests();
}

SettingsCloudSync::Outcome SettingsCloudSync::reconcile()
{
    if (!isActive()) {
        syncLine(QStringLiteral("settings: reconcile skipped (inactive)"));
        // No event is recorded here, so the status keeps what it showed.
        return {};
    }
    // A failure here matters only while entries of an earlier failed write wait.
    bool writeFailed = false;
    // A success settles an earlier failed write. If this fails with no such write waiting, the
    // pass can still end as reconciled.
    if (m_store->synchronize())
        m_unsavedWrite = false;
    else
        writeFailed = m_unsavedWrite;
    const ConfigFile record = m_surroundings.readRecord();
    const double now = m_clock();
    MergedFields merged = reconcileFields(now, record);
    // adoptRemote() has already stored the stamps of these fields, so the record has to follow for
    // the two to agree.
    if (!merged.applied.isEmpty())
        applyRemote(merged.record, merged.applied);
    if (!merged.pushed.isEmpty()) {
        // The entries just published need a synchronize() of their own, and its result replaces
        // that of the first. A failure is remembered in m_unsavedWrite for the next pass.
        m_unsavedWrite = !m_store->synchronize();
        writeFailed = m_unsavedWrite;
    }
    syncLine(QStringLiteral("settings: reconcile: applied=%1 pushed=%2")
                 .arg(merged.applied.size())
                 .arg(merged.pushed.size()));
    if (writeFailed) {
        syncLine(QStringLiteral("settings: push failed: хранилище не записано"));
        m_surroundings.record(CloudSyncStatus::Event::failed(CloudSyncStatus::Failure::pushFailed));
    } else {
        m_surroundings.record({ CloudSyncStatus::Event::Kind::settingsReconciled });
    }
    return { merged.applied, merged.pushed };
}

SettingsCloudSync::MergedFields SettingsCloudSync::reconcileFields(double now, const ConfigFile &record)
{
    QStringList keys;
    for (const QString &key : m_store->allKeys()) {
        if (key != schemaKey() && key.startsWith(enginePrefix)
            && syncableFields().contains(key.mid(enginePrefix.size())))
            keys.append(key);
    }
    // Adoption comes first, so that the loop below compares the store with the merged record and
    // not with the old one.
    Adoption adoption = adoptRemote(keys, record, now);

    Fragments queuedFragments;
    Stamps queuedStamps;
    int baseline = 0;
    for (const auto &[field, fragment] : fragments(adoption.record)) {
        if (excludedFields().contains(field))
            continue;
        const RemoteEntry remote = remoteEntry(field);
        if (remote.fragment && *remote.fragment == fragment)
            continue;
        // Read after adoption, because adoptRemote() may have raised the stamp of a local edit.
        const Stamps stamps = m_state->stamps();
        const auto local = stamps.find(field);
        if (local != stamps.end() && local->second >= 1) {
            const double s = local->second;
            queuedFragments[field] = fragment;
            // An edit that differs from the store is queued with a stamp above the remote one:
            // local 500 against remote 400 keeps 500, while local 500 against remote 500 at time
            // 600 gets 600.
            queuedStamps[field] = remote.stamp < s ? s : stampAbove(now, remote.stamp);
            continue;
        }
        const double rank = local != stamps.end() ? local->second : baselineRank(field, fragment);
        // A baseline goes out only where the store's stamp is lower than its rank; on a tie
        // nothing is pushed.
        if (remote.stamp < rank) {
            queuedFragments[field] = fragment;
            queuedStamps[field] = rank;
            ++baseline;
        }
    }
    if (baseline >= 1)
        syncLine(QStringLiteral("settings: publish baseline %1 fields (%2)")
                     .arg(baseline)
                     .arg(keys.isEmpty() ? QStringLiteral("cloud empty") : QStringLiteral("cloud partial")));
    publish(queuedFragments, queuedStamps);

    QStringList pushed;
    for (const auto &[field, fragment] : queuedFragments)
        pushed.append(field); // the map keeps them ascending
    return { std::move(adoption.record), std::move(adoption.applied), std::move(pushed) };
}

SettingsCloudSync::Adoption SettingsCloudSync::adoptRemote(
    const QStringList &keys, const ConfigFile &record, double now)
{
    const QJsonValue json = toJson(record);
    // Without a JSON object there is nothing to merge into, so the record comes back unchanged.
    if (!json.isObject())
        return { record, {}, {} };
    const QJsonObject object = json.toObject();
    const Fragments local = fragments(record);
    Stamps stamps = m_state->stamps();
    const SettingsSyncLocalState::Snapshot snapshot = m_state->snapshot();
    bool stampsChanged = false;

    QStringList sorted = keys;
    // A fixed order makes the log and the one-by-one fallback independent of the order in which
    // the store lists its keys.
    sorted.sort();
    std::vector<Candidate> candidates;
    QStringList skipped;
    for (const QString &key : sorted) {
        if (key == schemaKey() || !key.startsWith(enginePrefix))
            continue;
        const QString field = key.mid(enginePrefix.size());
        if (!syncableFields().contains(field))
            continue;
        const std::optional<QVariantMap> entry = m_store->dictionary(key);
        const QVariant v = entry ? entry->value(QStringLiteral("v")) : QVariant();
        const QVariant t = entry ? entry->value(QStringLiteral("t")) : QVariant();
        const bool stampIsNumber = t.typeId() == QMetaType::Double || t.typeId() == QMetaType::LongLong
            || t.typeId() == QMetaType::Int;
        if (!entry || v.typeId() != QMetaType::QByteArray || !stampIsNumber) {
            skipped.append(field);
            continue;
        }
        const QByteArray remoteFragment = v.toByteArray();
        const double remoteStamp = t.toDouble();
        const auto localIt = local.find(field);
        const std::optional<QByteArray> localFragment
            = localIt != local.end() ? std::optional(localIt->second) : std::nullopt;
        const auto stampIt = stamps.find(field);
        const bool stamped = stampIt != stamps.end();
        const double L = stamped ? stampIt->second : baselineRank(field, localFragment);
        const bool differs = !localFragment || *localFragment != remoteFragment;
        // A local edit yields only to a strictly newer remote, so 500 against 500 keeps the local
        // value. A baseline also yields on a tie if the values differ. A newer remote stamp is
        // adopted even when the values are equal, which brings the local stamp up to date.
        bool adopt = stamped && L >= 1 ? remoteStamp > L : (remoteStamp > L || (remoteStamp == L && differs));
        if (!adopt && !differs)
            continue; // the same value on both sides: nothing is kept back

        const auto snap = snapshot.find(field);
        const bool remoteIsSnapshot = snap != snapshot.end() && snap->second == remoteFragment;
        // Example: store and snapshot hold the same fragment, both stamps are 0.5 and the local
        // fragment differs. At time 1000 the local stamp becomes 1000, and reconcileFields() then
        // queues the local value.
        if (adopt && stamped && L < 1 && remoteStamp == L && remoteIsSnapshot && localFragment && differs) {
            // The store still holds what this machine published as a baseline:
            // the local value is an edit made since, and wins with a time stamp.
            stamps[field] = stampAbove(now, remoteStamp);
            stampsChanged = true;
            syncLine(QStringLiteral("settings: keep %1 (local edit, stamp=%2)")
                         .arg(field, describeStamp(stamps[field])));
            adopt = false;
        } else if (!adopt) {
            // A remote fragment equal to the snapshot is one this machine has already recorded, so
            // passing over it is not logged.
            if (!remoteIsSnapshot) {
                syncLine(QStringLiteral("settings: skip %1 (local newer local=%2 remote=%3)")
                             .arg(field, describeStamp(L), describeStamp(remoteStamp)));
                DiagLog::shared().log(
                    QStringLiteral("sync"), QStringLiteral("settings skip %1 (local newer)").arg(field));
            }
        }
        if (!adopt) {
            skipped.append(field);
            continue;
        }
        const std::optional<QJsonValue> value = parseFragment(remoteFragment);
        // The stamp of an unreadable fragment is not taken over, so the entry is looked at again
        // on the next pass.
        if (!value) {
            syncLine(QStringLiteral("settings: skip %1 (fragment unreadable)").arg(field));
            skipped.append(field);
            continue;
        }
        if (!stamped)
            syncLine(QStringLiteral("settings: adopt %1 (unstamped local, remote=%2)")
                         .arg(field, describeStamp(remoteStamp)));
        else if (L < 1)
            syncLine(QStringLiteral("settings: adopt %1 (baseline local=%2, remote=%3)")
                         .arg(field, describeStamp(L), describeStamp(remoteStamp)));
        candidates.push_back({ field, *value, remoteFragment, remoteStamp });
    }
    // Must be saved before the batch step, which reads the stamps from m_state again and writes
    // them back; stamps raised above would otherwise be lost.
    if (stampsChanged)
        m_state->setStamps(stamps);
    if (candidates.empty())
        return { record, {}, skipped };

    // All candidates are tried together first, so fields that are valid only in combination can
    // still be adopted.
    QJsonObject batch = object;
    for (const Candidate &candidate : candidates)
        batch.insert(candidate.field, candidate.value);
    ConfigFile decoded;
    if (decodeHolding(batch, candidates, decoded)) {
        Stamps newStamps = m_state->stamps();
        SettingsSyncLocalState::Snapshot newSnapshot = m_state->snapshot();
        QStringList applied;
        for (const Candidate &candidate : candidates) {
            newStamps[candidate.field] = candidate.stamp;
            newSnapshot[candidate.field] = candidate.fragment;
            applied.append(candidate.field);
        }
        m_state->setStamps(newStamps);
        m_state->setSnapshot(newSnapshot);
        return { decoded, applied, skipped };
    }
    // At least one candidate spoiled the batch, and nothing has been stored for it yet; trying
    // them singly saves the rest.
    return adoptOneByOne(object, candidates, record, skipped);
}

SettingsCloudSync::Adoption SettingsCloudSync::adoptOneByOne(const QJsonObject &object,
    const std::vector<Candidate> &candidates, const ConfigFile &record, QStringList skipped)
{
    Stamps stamps = m_state->stamps();
    SettingsSyncLocalState::Snapshot snapshot = m_state->snapshot();
    QJsonObject current = object;
    ConfigFile merged = record;
    QStringList applied;
    for (const Candidate &candidate : candidates) {
        // Each trial builds on the values accepted so far, so a refused one costs only itself: if
        // the second of three fails, the first and third are still applied.
        QJsonObject trial = current;
        trial.insert(candidate.field, candidate.value);
        ConfigFile decoded;
        if (!decodeHolding(trial, { candidate }, decoded)) {
            syncLine(QStringLiteral("settings: skip %1 (value rejected by decoder)").arg(candidate.field));
            skipped.append(candidate.field);
            // A refused field keeps its old stamp and snapshot.
            continue;
        }
        current = std::move(trial);
        merged = std::move(decoded);
        applied.append(candidate.field);
        stamps[candidate.field] = candidate.stamp;
        snapshot[candidate.field] = candidate.fragment;
    }
    // With nothing accepted, m_state is not written and the original record is returned.
    if (applied.isEmpty())
        return { record, {}, skipped };
    m_state->setStamps(stamps);
    m_state->setSnapshot(snapshot);
    return { merged, applied, skipped };
}

void SettingsCloudSync::applyRemote(const ConfigFile &record, const QStringList &fields)
{
    // Written before the post, so an observer that reads the record on the notification finds the
    // new values.
    m_surroundings.writeRecord(record);
    Platform::NotificationCenter::defaultCenter().post(
        didApplyRemoteNotification(), this, { { QStringLiteral("fields"), fields } });
}

} // namespace Tavelune
