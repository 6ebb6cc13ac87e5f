#pragma once

#include "Tavelune/Stats/StatsFile.h"
#include "Tavelune/Sync/CloudSyncStatus.h"
#include "Tavelune/Sync/StatsCloudWatcher.h"

#include "Vodoziriru/Extensions/Error.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace Platform {
class DispatchQueue;
}

namespace Tavelune {

// Publishes this machine's statistics as one shard file named by its device
// id, in a folder of the sync container; a push whose bytes equal the last
// one written by this process writes nothing. Inactive unless activated:
// then pullNow() only says that it is not running. Main thread, pushes on its
// own queue.
class StatsCloudSync final : public QObject
{
    Q_OBJECT
public:
    using Snapshot = std::function<StatsFile()>;
    using Recorder = std::function<void(const CloudSyncStatus::Event &)>;

    StatsCloudSync(Snapshot stats, QString deviceId, Recorder record, QObject *parent = nullptr);
    ~StatsCloudSync() override;

    static StatsCloudSync &shared();

    void pullNow();
    void schedulePush(const QString &reason);

    // The shard's bytes: compact JSON, keys sorted, dates ISO 8601 in whole seconds.
    static Vodoziriru::Result<QByteArray> encodeShard(const StatsFile &file);
    static QString sha256Hex(const QByteArray &bytes);
    static Vodoziriru::Result<void> writeShard(const QByteArray &bytes, const QString &path);

    bool isActive() const { return m_isActive; }
    void setActive(bool active) { m_isActive = active; }
    const std::optional<QString> &folderURL() const { return m_folderURL; }
    void setFolderURL(std::optional<QString> folder) { m_folderURL = std::move(folder); }
    void setWatcher(std::unique_ptr<StatsCloudWatcher> watcher) { m_watcher = std::move(watcher); }
    const QString &deviceId() const { return m_deviceId; }
    // Runs on the push queue and waits for it: pushes queued before are done.
    void waitForPushes();

private:
    void push(const StatsFile &file, const QString &path, const QString &reason);

    Snapshot m_stats;
    QString m_deviceId;
    Recorder m_record;
    std::shared_ptr<Platform::DispatchQueue> m_io;
    bool m_isActive = false;
    std::unique_ptr<StatsCloudWatcher> m_watcher;
    std::optional<QString> m_folderURL;
    std::map<QString, QDateTime> m_shardDates;
    std::shared_ptr<std::atomic<bool>> m_pushWorkItem; // cancelled by setting true
    std::optional<QString> m_lastPushedHash; // touched on the push queue only
};

} // namespace Tavelune
