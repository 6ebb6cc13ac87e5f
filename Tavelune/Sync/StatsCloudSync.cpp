/*
 * Encodes the statistics and writes them as this device's shard, off the main thread. pullNow()
 * moves itself to the main thread, refreshes the watcher and calls schedulePush(), which takes a
 * snapshot and queues push() on a serial queue. push() encodes, compares hashes and writes the
 * file, so pushes never overlap. Nothing is queued until the engine is active and has a folder.
 */
#include "Tavelune/Sync/StatsCloudSync.h"

#include "Tavelune/Stats/Stats.h"
#include "Tavelune/Stats/StatsLog.h"
#include "Tavelune/Sync/SyncDeviceId.h"
#include "Tavelune/WhatsNew/DiagLog.h"

#include "Vodoziriru/Extensions/JsonWriter.h"

#include "Platform/AtomicFile.h"
#include "Platform/DispatchQueue.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPointer>

#include <atomic>
#include <sys/stat.h>

namespace Tavelune {

StatsCloudSync::StatsCloudSync(Snapshot stats, QString deviceId, Recorder record, QObject *parent)
    : QObject(parent)
    , m_stats(std::move(stats))
    , m_deviceId(std::move(deviceId))
    , m_record(std::move(record))
    , m_io(Platform::DispatchQueue::makeSerial(
          QStringLiteral("Tavelune.CloudSync.stats"), Platform::QoS::utility))
{ }

StatsCloudSync::~StatsCloudSync() = default;

StatsCloudSync &StatsCloudSync::shared()
{
    // The engine is never deleted, so it lives as long as the process. It takes the device id
    // once, at the first call, so a renewed id must be in the defaults before that.
    static auto *engine = new StatsCloudSync([] { return Stats::shared().file(); }, syncDeviceId(),
        [](const CloudSyncStatus::Event &event) { CloudSyncStatus::shared().record(event); });
    return *engine;
}

void StatsCloudSync::pullNow()
{
    // From another thread the call is posted to the main thread and returns before anything has
    // happened. If the engine is gone by then, the posted call does nothing.
    if (!Platform::DispatchQueue::isMainThread()) {
        QPointer<StatsCloudSync> weak(this);
        Platform::DispatchQueue::main()->async([weak] {
            if (weak)
                weak->pullNow();
        });
        return;
    }
    if (!m_isActive) {
        qCInfo(lcSync).noquote() << QStringLiteral("stats: pull now → движок не работает");
        return;
    }
    m_shardDates.clear();
    if (m_watcher)
        m_watcher->refresh();
    m_record({ CloudSyncStatus::Event::Kind::pushScheduled });
    schedulePush(QStringLiteral("manual"));
}

void StatsCloudSync::schedulePush(const QString &reason)
{
    if (!m_isActive || !m_folderURL)
        return;
    // The flag is read once, when the queued work starts. Of three quick calls, the first two are
    // dropped if neither has begun; a push already running finishes, and the next one waits for
    // it.
    if (m_pushWorkItem)
        m_pushWorkItem->store(true);
    m_pushWorkItem.reset();
    // Statistics and path are fixed here, on the calling thread. Changes made after this point
    // need another push.
    const StatsFile file = m_stats();
    const QString path = *m_folderURL + QLatin1Char('/') + m_deviceId + QStringLiteral(".json");
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    m_pushWorkItem = cancelled;
    QPointer<StatsCloudSync> weak(this);
    m_io->async([weak, cancelled, file, path, reason] {
        if (cancelled->load() || !weak)
            return;
        weak->push(file, path, reason);
    });
}

void StatsCloudSync::waitForPushes()
{
    (void)m_io->sync([] {});
}

Vodoziriru::Result<QByteArray> StatsCloudSync::encodeShard(const StatsFile &file)
{
    Vodoziriru::Result<QByteArray> text = file.encode();
    if (!text)
        return text;
    // Re-laid out compactly; the values are the database's own encoding.
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(*text, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::unexpected(Vodoziriru::Error::make(2, error.errorString()));
    // Sorted keys and a fixed layout give the same statistics the same bytes, which the hash
    // comparison in push() depends on.
    return Vodoziriru::writeJson(doc.object(), { .sortedKeys = true });
}

QString StatsCloudSync::sha256Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

Vodoziriru::Result<void> StatsCloudSync::writeShard(const QByteArray &bytes, const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        // The owner-only mode is set just on a folder created here; an existing folder keeps its
        // permissions.
        if (!QDir().mkpath(folder) || ::chmod(QFile::encodeName(folder).constData(), 0700) != 0)
            return std::unexpected(
                Vodoziriru::Error::make(1, QStringLiteral("%1: папка не создаётся").arg(folder)));
    }
    // The file is replaced atomically, so a reader of the shard folder does not meet a
    // half-written shard.
    const Platform::AtomicFile::Result written = Platform::AtomicFile::write(path, bytes);
    if (!written)
        return std::unexpected(Vodoziriru::Error::make(written.error().code, written.error().description()));
    return {};
}

void StatsCloudSync::push(const StatsFile &file, const QString &path, const QString &reason)
{
    QElapsedTimer started;
    started.start();
    const Vodoziriru::Result<QByteArray> bytes = encodeShard(file);
    if (!bytes) {
        qCInfo(lcSync).noquote() << QStringLiteral("stats: push failed (%1): база не кодируется").arg(reason);
        // Results are recorded on the push queue, while pullNow() records on the main thread, so
        // the recorder gets calls from both.
        m_record(CloudSyncStatus::Event::failed(CloudSyncStatus::Failure::pushFailed));
        return;
    }
    const QString hash = sha256Hex(*bytes);
    // No hash is set when the process starts, so the first push writes even if the file on disk
    // already matches. An unchanged push still counts as pushed in the status.
    if (m_lastPushedHash == hash) {
        qCInfo(lcSync).noquote() << QStringLiteral("stats: push skipped (unchanged)");
        m_record({ CloudSyncStatus::Event::Kind::statsPushed });
        return;
    }
    if (const Vodoziriru::Result<void> written = writeShard(*bytes, path); !written) {
        const QString description = written.error().localizedDescription();
        qCInfo(lcSync).noquote() << QStringLiteral("stats: push failed (%1): %2").arg(reason, description);
        m_record(CloudSyncStatus::Event::failed(CloudSyncStatus::Failure::pushFailed));
        DiagLog::shared().log(QStringLiteral("sync"), QStringLiteral("shard push failed: ") + description);
        return;
    }
    // Set after a successful write, so a failed push leaves the old hash and the same bytes are
    // tried again next time.
    m_lastPushedHash = hash;
    // Nanoseconds become milliseconds with one decimal: 2500000 gives 2.5.
    qCInfo(lcSync).noquote() << QStringLiteral("stats: push: %1 bytes hash=%2 (%3 ms, %4)")
                                    .arg(bytes->size())
                                    .arg(hash.left(8))
                                    .arg(QString::asprintf("%.1f", double(started.nsecsElapsed()) / 1e6),
                                        reason);
    m_record({ CloudSyncStatus::Event::Kind::statsPushed });
}

} // namespace Tavelune
