#pragma once

#include "Tavelune/Stats/StatsFile.h"
#include "Tavelune/Stats/StatsFileIO.h"
#include "Tavelune/Stats/StatsTime.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace Platform {
class DispatchQueue;
}

namespace Tavelune {

// Owner of the statistics database on disk: "sessions.json" beside its lock
// file, the running-session file, backups, snapshots and quarantined copies.
// After the launch load every file operation runs on the serial queue io(), in
// submission order; a caller that needs its writes on disk runs an empty
// synchronous block on io().
class StatsStore : public std::enable_shared_from_this<StatsStore>
{
public:
    // Time as the store sees it; tests replace it so that nothing sleeps.
    // Waits are timed on the monotonic clock, which a step of the wall clock
    // does not move.
    struct Clock
    {
        std::function<QDateTime()> now; // UTC wall clock
        std::function<void(std::chrono::microseconds)> sleep;
        std::function<std::chrono::nanoseconds()> uptime; // monotonic

        static Clock system();
    };

    // The bytes of "sessions.json" as read, and what they decoded to; when
    // there are no bytes, the errno of the failed read.
    struct RawDatabase
    {
        std::optional<QByteArray> data;
        std::optional<StatsFile> file;
        int readError = 0;
        StatsFileIO::FileSignature signature; // of the file the bytes came from
    };

    // What a restore from the backups found and did.
    struct RestoreOutcome
    {
        enum class Kind { nothingDecodable, written, notWritten };
        Kind kind = Kind::nothingDecodable;
        StatsFile file; // the restored history, also when it could not be written
    };

    // Completion of a launch-time read; wait() returns once it has ended.
    class PrefetchGroup
    {
    public:
        void wait();
        bool isDone() const;

    private:
        friend class StatsStore;
        void enter();
        void leave();
        mutable std::mutex m_lock;
        std::condition_variable m_done;
        int m_entered = 0;
    };

    // Why one backup could not be restored.
    struct RestoreError
    {
        enum class Kind { unreadable, tooLarge, inflateFailed };
        Kind kind;
        QString url;
        qint64 size = 0;
        QString errorDescription() const;
    };

    static constexpr qsizetype maxSnapshotBytes = 67108864;
    // Far above any real history (100,000 sessions are about 50 MB): a larger
    // "sessions.json" is taken as damaged without reading it.
    static constexpr qint64 maxDatabaseBytes = qint64(1) << 30;
    // How the copies kept of texts the reader did not take whole are named.
    static constexpr QLatin1StringView keptCopyPrefix { "sessions-before-lenient-drop-" };
    static constexpr std::chrono::milliseconds lockTimeout { 2000 };
    static constexpr std::chrono::microseconds lockPollInterval { 20000 };

    static std::shared_ptr<StatsStore> make(
        const std::optional<QString> &directory = std::nullopt, Clock clock = Clock::system());
    ~StatsStore();

    // The XDG data folder of the application; when there is none, a private
    // per-user folder in the temporary directory.
    static QString defaultDirectory();
    // The private per-user folder in the temporary directory.
    static QString privateFallbackDirectory();
    // True when the folder, links resolved, is a folder of this user that no
    // one else can write, or does not exist yet.
    static bool isSafeDirectory(const QString &directory);

    // Starts reading "sessions.json" of the directory on a background queue; the
    // first load of that directory takes the result.
    static std::shared_ptr<PrefetchGroup> prefetch(const QString &directory);

    const std::shared_ptr<Platform::DispatchQueue> &io() const { return m_io; }
    const QString &dir() const { return m_dir; }
    QString databasePath() const;
    QString runningPath() const;
    QString backupsPath() const;

    qint64 lastWrittenSessionCount() const { return m_lastWrittenSessionCount; }
    qint64 droppedRecordsAtLoad() const { return m_droppedRecordsAtLoad; }
    // Read it inside a synchronous block on io() after the saves of interest.
    bool lastDatabaseWriteSucceeded() const { return m_lastDatabaseWriteSucceeded; }
    bool lastRunningWriteSucceeded() const { return m_lastRunningWriteSucceeded; }

    // The text as a database: it decodes, and its sessions and tombstones are
    // lists. Anything else is handled as damage.
    static std::optional<StatsFile> decodeDatabase(const QByteArray &bytes);

    // --- load and restore, on the calling thread before any queued work
    StatsFile load();
    RawDatabase takePrefetchedDatabase();
    RestoreOutcome restoreNewestDecodableSnapshot();
    QStringList listBackups() const;
    static qsizetype inflate(
        const QByteArray &input, qsizetype skipping, QByteArray &out, qsizetype capacity);
    std::optional<TimerSession> readRunningSession();

    // Synchronous on io(); true when the backup exists afterwards. Never call it from io().
    bool writeLegacyBackup(const std::vector<LegacySession> &sessions);

    // --- queued on io()
    void writeRunningSession(const TimerSession &session, const QString &path);
    void removeRunningFileIfWriteSucceeded();
    void discardRunningFile();
    // Merges with the file on disk under the lock and replaces it. The completion
    // runs on the main queue with the written database, only when that differs
    // from the one handed in.
    void save(const StatsFile &file, std::function<void(const StatsFile &)> completion = {});

    // Synchronous on io(): stores the bytes as backups/<name>.json, never over
    // another file. True when that snapshot holds them afterwards (also when one
    // of the name held them already). Never call it from io().
    bool writeRawSnapshot(const QByteArray &bytes, const QString &name);

    // --- to be run on io()
    // True only when backups/<name>.json now holds a copy of the database; a
    // missing, empty or unreadable database or a failed write gives false.
    bool writeBackupSnapshot(const QString &name);
    // True when today's backup exists and inflates to a database, or was made now.
    bool makeDailyBackupIfNeeded();
    bool writeSnapshot(const QByteArray &bytes, const QString &name, bool compress);
    void pruneBackups();
    // Keeps the newest quarantined copies of the database beside it, as many
    // as before-shrink snapshots are kept.
    void pruneQuarantinedCopies();

    // How many before-shrink snapshots, quarantined copies and copies kept of
    // texts that did not read whole are kept.
    static constexpr int newestCopiesKept = 3;

    // Tombstones in the order a save writes them: by deletion time, then identifier text.
    static void sortTombstones(QList<SessionTombstone> &tombstones);

private:
    StatsStore(QString dir, Clock clock);

    void performSave(const StatsFile &file, const std::function<void(const StatsFile &)> &completion);
    Vodoziriru::Result<StatsFile> writeUnderFileLock(const StatsFile &file);
    Vodoziriru::Result<StatsFile> mergeAndWrite(const StatsFile &file);
    // Keeps an undecodable "sessions.json", or an entry there that is no
    // regular file, aside before a save replaces it; gives the newest backup
    // that decodes, if any, or fails when the entry could not be kept.
    Vodoziriru::Result<std::optional<StatsFile>> quarantineBeforeSave(const RawDatabase &raw);
    // Keeps the bytes of a "sessions.json" that decoded only in part before a
    // save replaces it, unless the load kept that very file already.
    Vodoziriru::Result<void> keepPartlyReadBeforeSave(
        const QByteArray &bytes, const StatsFile &disk, const StatsFileIO::FileSignature &signature);
    // The name under which the bytes of a decoded file are kept in the
    // backups: nothing when it was taken whole in a supported schema, or in a
    // newer one but exactly as this program writes what it read.
    std::optional<QString> lenientSnapshotName(const StatsFile &file, const QByteArray &bytes) const;
    // True when a copy kept of a text that did not read whole, in the backups
    // or beside the database, holds these bytes already.
    bool isKeptAlready(const QByteArray &bytes) const;
    // Keeps the database's bytes beside it, where quarantined copies go.
    bool keepBeside(const RawDatabase &raw, QLatin1StringView stage);
    // A failed write into "backups": a failure of that one name is logged as
    // `message`; one of the folder itself (no room, no access, no folder) only
    // once until a write there succeeds again, saying the database goes on
    // without backups.
    void logBackupsFailure(const QString &message, const QString &description, bool ofTheFolder);
    // Whether a write into "backups" failed with `error` for the folder's sake,
    // not because another file or a folder stands at its name.
    static bool isFolderFailure(int error);
    void noteBackupsWritten() { m_backupsOutage = false; }
    // The restored history with what the damaged bytes still hold or prove
    // merged in; nothing when they add nothing to it.
    std::optional<StatsFile> withSalvage(const RawDatabase &raw, const StatsFile &restored) const;
    // Restores the newest usable backup, merged with what `damaged` (when
    // given) still holds, by one write of "sessions.json".
    RestoreOutcome restoreFromBackups(const RawDatabase *damaged);
    void snapshotBeforeShrink(qint64 newSessionCount);
    RawDatabase readDatabase() const;
    StatsFile quarantineAndRestore(const RawDatabase &raw);
    std::optional<QString> keepAside(const RawDatabase &raw, bool &stillAtItsName);
    struct DecodedBackup
    {
        QString name;
        QByteArray bytes;
        StatsFile file;
    };
    std::optional<DecodedBackup> newestDecodableBackup(const QStringList &candidates);
    // On io(): stores the bytes as backups/<name>.json, never over another file.
    bool storeRawSnapshot(const QByteArray &bytes, const QString &name);
    // Gives the database a second name in the backups; true when it has one.
    bool keepDatabaseAs(const QString &name, QLatin1StringView stage);
    bool hasBackupsOrQuarantinedCopies() const;
    bool backupHoldsADatabase(const QString &path);
    void removeLeftovers() const;
    std::optional<QByteArray> readBackup(const QString &path);
    qint64 nowSeconds() const;

    std::shared_ptr<Platform::DispatchQueue> m_io;
    QString m_dir;
    std::atomic<qint64> m_lastWrittenSessionCount { 0 };
    std::atomic<qint64> m_droppedRecordsAtLoad { 0 };
    std::atomic<bool> m_lastDatabaseWriteSucceeded { true };
    std::atomic<bool> m_lastRunningWriteSucceeded { true };
    std::atomic<bool> m_backupsOutage { false }; // logged already
    QString m_verifiedBackupDay; // on io(): the day whose backup is known good
    Clock m_clock;

    // The file as this store last wrote it, so that the next save need not read
    // back its own bytes; used only while the file on disk is still that version.
    StatsFileIO::FileSignature m_writtenSignature;
    std::shared_ptr<const StatsFile> m_written;
    // The database whose bytes the load kept aside because it decoded only in part.
    StatsFileIO::FileSignature m_keptSignature;
};

} // namespace Tavelune
