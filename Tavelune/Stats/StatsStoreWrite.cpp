/*
 * Writes the statistics database in the background without losing sessions another process stored
 * there. Each save goes through the m_io queue, prepares the folders, asks for a lock between
 * processes, merges the given data with what is on disk and then replaces the file. Contents that
 * cannot be read in full are kept under another name first, and the save is given up if that
 * fails. m_written and m_writtenSignature remember the last written version, so an unchanged file
 * need not be parsed, and m_lastWrittenSessionCount lets the next save notice a sudden loss of
 * sessions.
 */
#include "Tavelune/Stats/StatsStore.h"

#include "Platform/DispatchQueue.h"
#include "Tavelune/Stats/StatsLog.h"
#include "Tavelune/WhatsNew/DiagLog.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Tavelune {

// Orders by deletion time, oldest first, with the identifier breaking ties, so tombstones that
// share a stamp come out in the same order however they were listed before.
void StatsStore::sortTombstones(QList<SessionTombstone> &tombstones)
{
    std::stable_sort(
        tombstones.begin(), tombstones.end(), [](const SessionTombstone &a, const SessionTombstone &b) {
            if (a.deletedAt != b.deletedAt)
                return a.deletedAt < b.deletedAt;
            return StatsTime::uuidTextLess(a.id, b.id);
        });
}

// Returns before anything is written. The block holds only a weak pointer, so a store destroyed
// before its turn drops the save and never calls the completion. The store must be owned by a
// shared_ptr, or the weak pointer is empty and nothing is saved.
void StatsStore::save(const StatsFile &file, std::function<void(const StatsFile &)> completion)
{
    auto copy = std::make_shared<StatsFile>(file);
    sortTombstones(copy->tombstones);
    m_io->async([weak = weak_from_this(), copy = std::move(copy), completion = std::move(completion)] {
        if (const auto self = weak.lock())
            self->performSave(*copy, completion);
    });
}

// The completion runs only after a successful write whose result differs from what was passed in,
// for example when the merge added sessions from disk. A failed save is reported through the log
// and m_lastDatabaseWriteSucceeded alone.
void StatsStore::performSave(const StatsFile &file, const std::function<void(const StatsFile &)> &completion)
{
    Vodoziriru::Result<void> prepared = StatsFileIO::createDirectory(m_dir);
    // The database is written whether or not its backups can be.
    if (Vodoziriru::Result<void> backups
        = prepared ? StatsFileIO::createDirectory(backupsPath()) : Vodoziriru::Result<void>();
        !backups) {
        // If the database folder itself failed, the backups folder is not tried and counts as fine
        // here, so that one cause is reported once, further down.
        const QString description = backups.error().localizedDescription();
        logBackupsFailure(
            QStringLiteral("не удалось создать %1: %2").arg(backupsPath(), description), description, true);
    }
    // A folder error takes the place of the write result, so both kinds of failure share the
    // handling below.
    Vodoziriru::Result<StatsFile> written = prepared
        ? writeUnderFileLock(file)
        : Vodoziriru::Result<StatsFile>(std::unexpected(prepared.error()));
    if (!written) {
        const QString description = written.error().localizedDescription();
        qCCritical(lcStats).noquote()
            << QStringLiteral("не удалось записать %1: %2").arg(databasePath(), description);
        DiagLog::shared().log(
            QStringLiteral("stats"), QStringLiteral("db write failed: %1").arg(description));
        m_lastDatabaseWriteSucceeded = false;
        return;
    }
    // This is the count after the merge, not the caller's. It has to be read before the result is
    // moved into the completion block.
    m_lastWrittenSessionCount = qint64(written->sessions.size());
    pruneBackups();
    pruneQuarantinedCopies();
    if (completion && !(*written == file)) {
        Platform::DispatchQueue::main()->async(
            [completion, result = std::make_shared<StatsFile>(std::move(*written))] { completion(*result); });
    }
    m_lastDatabaseWriteSucceeded = true;
}

// The lock covers only processes that take it too. When it cannot be had, the save goes on without
// it, so a stuck process delays a save by about lockTimeout but does not prevent it.
Vodoziriru::Result<StatsFile> StatsStore::writeUnderFileLock(const StatsFile &file)
{
    const QByteArray lockPath = QFile::encodeName(m_dir + QStringLiteral("/sessions.lock"));
    // Reading rights are enough for flock. O_NOFOLLOW refuses a symbolic link at this name, and
    // O_CLOEXEC closes the descriptor in programs started by exec.
    const int fd = ::open(lockPath.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        qCCritical(lcStats).noquote()
            << QStringLiteral("sessions.lock не открыть (errno %1), пишем без блокировки").arg(errno);
        return mergeAndWrite(file);
    }
    const auto deadline = m_clock.uptime() + lockTimeout;
    // LOCK_NB makes the call return at once. A blocking flock could wait without end and the
    // deadline would never be looked at.
    bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    while (!locked) {
        // Only a lock held elsewhere is worth waiting for. errno still belongs to the latest flock
        // here, because the retry is the last statement of the loop.
        if (errno != EWOULDBLOCK) {
            qCCritical(lcStats).noquote()
                << QStringLiteral("flock на sessions.lock не взят (errno %1), пишем без блокировки")
                       .arg(errno);
            break;
        }
        if (m_clock.uptime() >= deadline) {
            qCCritical(lcStats).noquote()
                << QString::asprintf("sessions.lock занят дольше %f c, пишем без блокировки",
                       std::chrono::duration<double>(lockTimeout).count());
            break;
        }
        m_clock.sleep(lockPollInterval);
        locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    }
    // The lock spans reading, merging and writing, so another process that honours it cannot store
    // sessions between our read and our replacement of the file.
    Vodoziriru::Result<StatsFile> result = mergeAndWrite(file);
    if (locked)
        ::flock(fd, LOCK_UN);
    ::close(fd);
    return result;
}

Vodoziriru::Result<StatsFile> StatsStore::mergeAndWrite(const StatsFile &file)
{
    makeDailyBackupIfNeeded();

    // The file on disk, merged in so that records another process wrote since
    // our last read are kept. A version this store wrote itself is not parsed
    // again: the value it decodes to is kept from the write.
    StatsFile result;
    const QString path = databasePath();
    const StatsFileIO::FileSignature onDisk = StatsFileIO::signatureOf(path);
    // Validity is asked for separately, so that two invalid signatures that happen to be equal do
    // not pass for an unchanged file.
    if (m_written && onDisk.isValid() && onDisk == m_writtenSignature) {
        result = file.merged(*m_written);
    } else if (StatsFileIO::FileSignature read;
               auto bytes = StatsFileIO::readAll(path, maxDatabaseBytes, &read)) {
        if (auto disk = decodeDatabase(*bytes)) {
            // Must come before the merge result is written: disk holds only the decoded part, and
            // the rest exists nowhere but in these bytes.
            if (auto kept = keepPartlyReadBeforeSave(*bytes, *disk, read); !kept)
                return std::unexpected(std::move(kept.error()));
            result = file.merged(*disk);
        } else {
            auto rescued = quarantineBeforeSave({ *bytes, std::nullopt, 0 });
            if (!rescued)
                return std::unexpected(std::move(rescued.error()));
            // An empty value means that neither a backup nor the damaged bytes gave anything to
            // merge, so the caller's data is written alone.
            result = *rescued ? file.merged(**rescued) : file;
        }
    } else if (StatsFileIO::isMissing(bytes.error())) {
        result = file;
    } else if (StatsFileIO::isNotARegularFile(bytes.error())) {
        // A pipe, link or folder put there holds no sessions of ours to read:
        // it is moved aside as it is, and the database is written in its place.
        auto rescued = quarantineBeforeSave({ std::nullopt, std::nullopt, int(bytes.error().code()) });
        if (!rescued)
            return std::unexpected(std::move(rescued.error()));
        result = *rescued ? file.merged(**rescued) : file;
    } else {
        // Sessions another process stored there would be lost: the file that
        // could not be read is left alone, and the next launch moves it aside.
        return std::unexpected(std::move(bytes.error()));
    }
    // Dropped before the write is tried: if encoding or writing fails, the next save reads the
    // file again instead of relying on the remembered value.
    m_written.reset();

    // Has to run before the write, since it copies the file still on disk.
    snapshotBeforeShrink(qint64(result.sessions.size()));

    auto bytes = result.encode();
    if (!bytes)
        return std::unexpected(std::move(bytes.error()));
    if (auto w = StatsFileIO::writeAtomically(path, *bytes); !w)
        return std::unexpected(std::move(w.error()));
    m_writtenSignature = StatsFileIO::signatureOf(path);
    // Memory may hold milliseconds where the file holds whole seconds, so the value as read back
    // is remembered, to match what a fresh read would give.
    m_written = std::make_shared<const StatsFile>(result.asReadBack());
    return result;
}

// An error means the file could not be kept aside and the save must stop. Success with an empty
// value means it was kept but nothing could be recovered.
Vodoziriru::Result<std::optional<StatsFile>> StatsStore::quarantineBeforeSave(const RawDatabase &raw)
{
    // The damaged bytes may hold sessions this process never saw: they get a
    // name of their own before anything replaces the file, and the newest
    // backup that decodes stands in for them in the merge.
    bool stillAtItsName = false;
    const std::optional<QString> name = keepAside(raw, stillAtItsName);
    if (!name) {
        qCCritical(lcStats).noquote()
            << QStringLiteral("sessions.json не читается и не уводится в сторону, запись отменена");
        DiagLog::shared().log(
            QStringLiteral("stats"), QStringLiteral("sessions.json unreadable at save, not quarantined"));
        return std::unexpected(
            Vodoziriru::Error::make(EIO, QStringLiteral("sessions.json: damaged and not kept aside")));
    }
    qCCritical(lcStats).noquote()
        << QStringLiteral("sessions.json не читается перед записью, файл уведён в %1").arg(*name);
    DiagLog::shared().log(QStringLiteral("stats"),
        QStringLiteral("sessions.json unreadable at save, quarantined \u2192 %1").arg(*name));
    std::optional<DecodedBackup> backup = newestDecodableBackup(listBackups());
    if (backup)
        qCInfo(lcStats).noquote() << QStringLiteral("запись сливается со снимком %1, записей %2")
                                         .arg(backup->name)
                                         .arg(backup->file.sessions.size());
    // Moving the file out leaves the optional itself engaged, so the test of backup below still
    // tells whether one was found.
    const StatsFile restored = backup ? std::move(backup->file) : StatsFile();
    std::optional<StatsFile> rescued = withSalvage(raw, restored);
    if (!rescued && backup)
        rescued = restored;
    return rescued;
}

// Success means the save may go on: the decoding lost nothing, this version of the file was kept
// before, or one of the ways to keep it worked. They are tried in turn and the first success ends
// the search.
Vodoziriru::Result<void> StatsStore::keepPartlyReadBeforeSave(
    const QByteArray &bytes, const StatsFile &disk, const StatsFileIO::FileSignature &signature)
{
    const std::optional<QString> name = lenientSnapshotName(disk, bytes);
    if (!name || signature == m_keptSignature)
        return {};
    qCCritical(lcStats).noquote() << QStringLiteral(
        "sessions.json перед записью прочитан не полностью: отброшено записей %1, "
        "пропущено значений %2, схема файла %3; файл сохраняется в backups")
                                         .arg(disk.droppedRecords)
                                         .arg(disk.skippedValues)
                                         .arg(disk.schemaVersion);
    DiagLog::shared().log(QStringLiteral("stats"),
        QStringLiteral("save: dropped=%1 skipped=%2 fileSchema=%3")
            .arg(disk.droppedRecords)
            .arg(disk.skippedValues)
            .arg(disk.schemaVersion));
    // Where the backups cannot take the bytes, they are kept beside the database.
    if (isKeptAlready(bytes) || storeRawSnapshot(bytes, *name)
        || keepDatabaseAs(*name, QLatin1StringView("save"))
        || keepBeside({ bytes, std::nullopt, 0, signature }, QLatin1StringView("save")))
        return {};
    // What the file holds beyond the decoded part would be lost.
    return std::unexpected(
        Vodoziriru::Error::make(EIO, QStringLiteral("sessions.json: read in part and not kept aside")));
}

// Keeps a copy of the old file when more than a tenth of the sessions would vanish. With 100
// written last, a result of 90 loses 10 and 100 >= 100 returns, while 89 loses 11 and 100 >= 110
// fails, so the snapshot is made.
void StatsStore::snapshotBeforeShrink(qint64 newSessionCount)
{
    const qint64 last = m_lastWrittenSessionCount;
    if (last < 1)
        return;
    const qint64 lost = last - newSessionCount;
    if (lost < 1 || last >= lost * 10)
        return;
    // The snapshot is a precaution: a file that is unreadable or empty skips it without stopping
    // the save.
    auto bytes = StatsFileIO::readAll(databasePath(), maxDatabaseBytes);
    if (!bytes || bytes->isEmpty())
        return;
    writeSnapshot(*bytes, QStringLiteral("sessions-before-shrink-%1").arg(nowSeconds()), true);
}

} // namespace Tavelune
