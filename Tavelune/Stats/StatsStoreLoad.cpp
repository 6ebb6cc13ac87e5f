#include "Tavelune/Stats/StatsStore.h"

#include "Platform/AtomicFile.h"
#include "Tavelune/Stats/RawDeflate.h"
#include "Tavelune/Stats/StatsLog.h"
#include "Tavelune/WhatsNew/DiagLog.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace Tavelune {

namespace {

constexpr qint64 supportedSchemaVersion = 1;

// True when `keptPath` names the entry that `entry` describes.
bool sameEntry(const struct stat &entry, const QString &keptPath)
{
    struct stat second;
    return ::lstat(QFile::encodeName(keptPath).constData(), &second) == 0 && second.st_dev == entry.st_dev
        && second.st_ino == entry.st_ino;
}

void logUnsyncedFolder(const QString &kept, const QString &description)
{
    qCCritical(lcStats).noquote()
        << QStringLiteral("%1 уведён, но папка не записана на диск: %2").arg(kept, description);
}

} // namespace

StatsFile StatsStore::load()
{
    m_droppedRecordsAtLoad = 0;
    removeLeftovers();
    RawDatabase raw = takePrefetchedDatabase();
    if (!raw.data && raw.readError == ENOENT) {
        m_lastWrittenSessionCount = 0;
        if (!hasBackupsOrQuarantinedCopies())
            return {};
        // Backups without a database: the database was lost, not never made.
        qCCritical(lcStats).noquote()
            << QStringLiteral("sessions.json нет, но есть снимки — восстанавливаем");
        DiagLog::shared().log(
            QStringLiteral("stats"), QStringLiteral("sessions.json missing beside backups"));
        return restoreNewestDecodableSnapshot().file;
    }
    // A text whose sessions or tombstones are no list tells nothing of them: it
    // is handled as damage, restored from the backups and salvaged.
    if (!raw.file)
        return quarantineAndRestore(raw);

    StatsFile file = std::move(*raw.file);
    m_lastWrittenSessionCount = qint64(file.sessions.size());
    m_droppedRecordsAtLoad = file.droppedRecords;
    const std::optional<QString> name = lenientSnapshotName(file, *raw.data);
    if (!name)
        return file;
    const QString skipped = file.skippedValues > 0
        ? QStringLiteral(", пропущено значений %1").arg(file.skippedValues)
        : QString();
    qCCritical(lcStats).noquote() << QStringLiteral(
        "sessions.json прочитан не полностью: отброшено записей %1%2, схема файла %3 "
        "при поддерживаемой %4")
                                         .arg(file.droppedRecords)
                                         .arg(skipped)
                                         .arg(file.schemaVersion)
                                         .arg(supportedSchemaVersion);
    DiagLog::shared().log(QStringLiteral("stats"),
        QStringLiteral("load: dropped=%1%2 fileSchema=%3 supported=%4")
            .arg(file.droppedRecords)
            .arg(file.skippedValues > 0 ? QStringLiteral(" skipped=%1").arg(file.skippedValues) : QString())
            .arg(file.schemaVersion)
            .arg(supportedSchemaVersion));
    // The first save would read the file again: what is kept here is not kept
    // twice. Where the backups cannot take it, it is kept beside the database.
    if (isKeptAlready(*raw.data) || writeRawSnapshot(*raw.data, *name))
        m_keptSignature = raw.signature;
    else if (keepDatabaseAs(*name, QLatin1StringView("load")) || keepBeside(raw, QLatin1StringView("load")))
        m_keptSignature = StatsFileIO::signatureOf(databasePath());
    return file;
}

std::optional<QString> StatsStore::lenientSnapshotName(const StatsFile &file, const QByteArray &bytes) const
{
    if (!file.takenWhole())
        return keptCopyPrefix + QString::number(nowSeconds());
    // Rewriting a newer schema's text loses nothing when it is this program's
    // own writing of what it read: the store's earlier saves.
    if (file.schemaVersion > supportedSchemaVersion && file.encode() != bytes)
        return keptCopyPrefix + QStringLiteral("schema%1").arg(file.schemaVersion);
    return std::nullopt;
}

bool StatsStore::isKeptAlready(const QByteArray &bytes) const
{
    const std::pair<QString, QString> places[]
        = { { backupsPath(), keptCopyPrefix + u'*' }, { m_dir, QStringLiteral("sessions-corrupt-*") } };
    for (const auto &[folder, pattern] : places) {
        const QDir dir(folder);
        for (const QString &name : dir.entryList({ pattern }, QDir::Files, QDir::Unsorted)) {
            const QString path = dir.filePath(name);
            if (StatsFileIO::signatureOf(path).size == bytes.size()
                && StatsFileIO::readAll(path, maxDatabaseBytes) == bytes)
                return true;
        }
    }
    return false;
}

bool StatsStore::keepBeside(const RawDatabase &raw, QLatin1StringView stage)
{
    bool stillAtItsName = false;
    const std::optional<QString> name = keepAside(raw, stillAtItsName);
    if (!name)
        return false;
    qCInfo(lcStats).noquote() << QStringLiteral("sessions.json сохранён рядом с базой как %1").arg(*name);
    DiagLog::shared().log(QStringLiteral("stats"), QStringLiteral("%1: kept as %2").arg(stage, *name));
    return true;
}

std::optional<StatsFile> StatsStore::withSalvage(const RawDatabase &raw, const StatsFile &restored) const
{
    if (!raw.data)
        return std::nullopt;
    const StatsFile::Salvage salvage = StatsFile::salvage(*raw.data);
    qsizetype inferred = 0;
    StatsFile merged = salvage.mergedInto(restored, m_clock.now(), &inferred);
    const StatsFile &read = salvage.file;
    if (read.sessions.isEmpty() && read.projects.isEmpty() && read.tombstones.isEmpty() && inferred == 0)
        return std::nullopt;
    qCInfo(lcStats).noquote() << QStringLiteral(
        "из повреждённого sessions.json взято записей: сессий %1, проектов %2, удалений %3")
                                     .arg(read.sessions.size())
                                     .arg(read.projects.size())
                                     .arg(read.tombstones.size());
    if (inferred > 0)
        qCInfo(lcStats).noquote() << QStringLiteral(
            "записей снимка, удалённых по свидетельству повреждённого sessions.json: %1")
                                         .arg(inferred);
    return merged;
}

StatsFile StatsStore::quarantineAndRestore(const RawDatabase &raw)
{
    const QString why = raw.data
        ? QStringLiteral("не читается")
        : QStringLiteral("не читается (%1)")
              .arg(StatsFileIO::systemError(raw.readError, databasePath()).localizedDescription());
    bool stillAtItsName = false;
    const std::optional<QString> name = keepAside(raw, stillAtItsName);
    if (!name) {
        qCCritical(lcStats).noquote()
            << QStringLiteral("sessions.json %1 и не уводится в сторону, база не восстановлена").arg(why);
        DiagLog::shared().log(
            QStringLiteral("stats"), QStringLiteral("sessions.json unreadable, not quarantined"));
        return {};
    }
    qCCritical(lcStats).noquote() << QStringLiteral("sessions.json %1, файл уведён в %2").arg(why, *name);
    DiagLog::shared().log(QStringLiteral("stats"),
        QStringLiteral("sessions.json unreadable, quarantined \u2192 %1").arg(*name));
    // Until one write has put the backup and the salvage in its place, the
    // damaged file stays where it is and is salvaged again at the next launch.
    RestoreOutcome restored = restoreFromBackups(&raw);
    // With nothing put in its place the damaged entry leaves its name, so that
    // the next save writes a database there; its bytes are safe under the new name.
    if (restored.kind == RestoreOutcome::Kind::nothingDecodable && stillAtItsName)
        ::unlink(QFile::encodeName(databasePath()).constData());
    return std::move(restored.file);
}

std::optional<QString> StatsStore::keepAside(const RawDatabase &raw, bool &stillAtItsName)
{
    // The entry itself gets the quarantine name, a link as the link and never
    // its target. A file whose bytes were read stays at its name until the
    // restore replaces it: when it cannot be linked, its bytes are copied.
    // Anything else is moved. A taken name gets a counter.
    const QString stem = QStringLiteral("sessions-corrupt-%1").arg(nowSeconds());
    auto nameAt = [&](int counter) {
        return stem + (counter ? QStringLiteral("-%1").arg(counter) : QString()) + QStringLiteral(".json");
    };
    constexpr int tries = 1000;
    struct stat entry;
    const bool entryKnown = ::lstat(QFile::encodeName(databasePath()).constData(), &entry) == 0;
    for (int counter = 0; counter < tries; ++counter) {
        const QString keptPath = m_dir + u'/' + nameAt(counter);
        const auto kept = Platform::AtomicFile::keepUnderSecondName(databasePath(), keptPath, !raw.data);
        if (kept) {
            stillAtItsName = *kept;
            return nameAt(counter);
        }
        if (kept.error().code == EEXIST)
            continue;
        // The second name may stand though the folder could not be synced
        // afterwards: the entry is kept then, and no copy is made beside it.
        if (entryKnown && sameEntry(entry, keptPath)) {
            logUnsyncedFolder(nameAt(counter), kept.error().description());
            stillAtItsName = StatsFileIO::exists(databasePath());
            return nameAt(counter);
        }
        break;
    }
    for (int counter = 0; raw.data && counter < tries; ++counter) {
        const QString copyPath = m_dir + u'/' + nameAt(counter);
        const auto copied = StatsFileIO::writeWithoutOverwriting(copyPath, *raw.data);
        if (copied) {
            stillAtItsName = StatsFileIO::exists(databasePath());
            return nameAt(counter);
        }
        // The copy may stand whole though the folder could not be synced.
        if (copied.error().code() != EEXIST && StatsFileIO::isRegularFile(copyPath)
            && StatsFileIO::readAll(copyPath, maxDatabaseBytes) == *raw.data) {
            logUnsyncedFolder(nameAt(counter), copied.error().localizedDescription());
            stillAtItsName = StatsFileIO::exists(databasePath());
            return nameAt(counter);
        }
        if (copied.error().code() != EEXIST) {
            qCCritical(lcStats).noquote() << QStringLiteral("не удалось записать %1: %2")
                                                 .arg(nameAt(counter), copied.error().localizedDescription());
            break;
        }
    }
    return std::nullopt;
}

bool StatsStore::keepDatabaseAs(const QString &name, QLatin1StringView stage)
{
    // The next save replaces the file with what was decoded from it: its bytes
    // get a second name in the backups, which takes no room on the disk.
    (void)StatsFileIO::createDirectory(backupsPath());
    struct stat entry;
    const bool entryKnown = ::lstat(QFile::encodeName(databasePath()).constData(), &entry) == 0;
    for (int counter = 1; counter < 1000; ++counter) {
        const QString kept = QStringLiteral("%1-%2.json").arg(name).arg(counter);
        const QString keptPath = backupsPath() + u'/' + kept;
        const auto linked = Platform::AtomicFile::keepUnderSecondName(databasePath(), keptPath, false);
        if (!linked && linked.error().code != EEXIST && entryKnown && sameEntry(entry, keptPath)) {
            qCCritical(lcStats).noquote()
                << QStringLiteral("sessions.json сохранён как backups/%1, но папка не записана на диск: %2")
                       .arg(kept, linked.error().description());
            DiagLog::shared().log(QStringLiteral("stats"),
                QStringLiteral("%1: kept as %2, folder not synced").arg(stage, kept));
            return true;
        }
        if (linked || linked.error().code != EEXIST) {
            if (linked) {
                noteBackupsWritten();
                qCInfo(lcStats).noquote()
                    << QStringLiteral("sessions.json сохранён как backups/%1").arg(kept);
            } else {
                logBackupsFailure(QStringLiteral("sessions.json не сохранён до записи: %1")
                                      .arg(linked.error().description()),
                    linked.error().description(), isFolderFailure(linked.error().code));
            }
            DiagLog::shared().log(QStringLiteral("stats"),
                linked ? QStringLiteral("%1: kept as %2").arg(stage, kept)
                       : QStringLiteral("%1: bytes not kept in backups").arg(stage));
            return linked.has_value();
        }
    }
    return false;
}

bool StatsStore::hasBackupsOrQuarantinedCopies() const
{
    return !listBackups().isEmpty()
        || !QDir(m_dir).entryList({ QStringLiteral("sessions-corrupt-*.json") }, QDir::Files).isEmpty();
}

void StatsStore::removeLeftovers() const
{
    Platform::AtomicFile::removeLeftovers(m_dir);
    Platform::AtomicFile::removeLeftovers(backupsPath());
}

QStringList StatsStore::listBackups() const
{
    QDir dir(backupsPath());
    if (!dir.exists())
        return {};
    const QStringList names = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    struct Candidate
    {
        QString path;
        qint64 modified;
    };
    std::vector<Candidate> candidates;
    candidates.reserve(size_t(names.size()));
    for (const QString &name : names) {
        if (Platform::AtomicFile::isTemporaryName(name))
            continue;
        const QString path = dir.filePath(name);
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        candidates.push_back({ path, qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec });
    }
    std::stable_sort(candidates.begin(), candidates.end(),
        [](const Candidate &a, const Candidate &b) { return a.modified > b.modified; });
    QStringList paths;
    paths.reserve(qsizetype(candidates.size()));
    for (const auto &c : candidates)
        paths.append(c.path);
    return paths;
}

qsizetype StatsStore::inflate(
    const QByteArray &input, qsizetype skipping, QByteArray &out, qsizetype capacity)
{
    return RawDeflate::inflate(input, skipping, out, capacity);
}

std::optional<QByteArray> StatsStore::readBackup(const QString &path)
{
    // A compressed backup larger than the cap cannot inflate to less than it.
    auto bytes = StatsFileIO::readAll(path, maxSnapshotBytes - 1);
    if (!bytes)
        return std::nullopt;
    if (QFileInfo(path).suffix() != QStringLiteral("z"))
        return std::move(*bytes);
    QByteArray unpacked;
    qsizetype n = inflate(*bytes, 0, unpacked, maxSnapshotBytes);
    if (n == 0)
        n = inflate(*bytes, 2, unpacked, maxSnapshotBytes);
    if (n < 1 || n >= maxSnapshotBytes)
        return std::nullopt;
    return unpacked;
}

StatsStore::RestoreOutcome StatsStore::restoreNewestDecodableSnapshot()
{
    return restoreFromBackups(nullptr);
}

StatsStore::RestoreOutcome StatsStore::restoreFromBackups(const RawDatabase *damaged)
{
    m_lastWrittenSessionCount = 0;
    const QStringList candidates = listBackups();
    std::optional<DecodedBackup> backup;
    if (!candidates.isEmpty())
        backup = newestDecodableBackup(candidates);
    const StatsFile restored = backup ? backup->file : StatsFile();
    std::optional<StatsFile> salvaged = damaged ? withSalvage(*damaged, restored) : std::nullopt;
    if (!backup && !salvaged) {
        if (candidates.isEmpty())
            qCCritical(lcStats).noquote() << QStringLiteral("снимков в backups/ нет, база стартует пустой");
        else
            qCCritical(lcStats).noquote()
                << QStringLiteral("ни один снимок из backups/ не декодируется, база стартует пустой");
        return {};
    }
    // One write puts the result in place: the backup's bytes as they are, or
    // the backup merged with what the damaged file holds.
    StatsFile file = salvaged ? std::move(*salvaged) : restored;
    m_lastWrittenSessionCount = qint64(file.sessions.size());
    m_droppedRecordsAtLoad = backup ? backup->file.droppedRecords : 0;
    Vodoziriru::Result<QByteArray> bytes
        = salvaged ? file.encode() : Vodoziriru::Result<QByteArray>(backup->bytes);
    Vodoziriru::Result<void> placed = bytes ? StatsFileIO::createDirectory(m_dir)
                                            : Vodoziriru::Result<void>(std::unexpected(bytes.error()));
    if (placed)
        placed = StatsFileIO::writeAtomically(databasePath(), *bytes);
    if (!placed) {
        const QString description = placed.error().localizedDescription();
        if (backup) {
            qCCritical(lcStats).noquote() << QStringLiteral("не удалось положить снимок %1 на место базы: %2")
                                                 .arg(backup->name, description);
            DiagLog::shared().log(
                QStringLiteral("stats"), QStringLiteral("snapshot rollback failed: %1").arg(description));
        } else {
            qCCritical(lcStats).noquote()
                << QStringLiteral("не удалось записать %1: %2").arg(databasePath(), description);
        }
        // The history is returned all the same: the next good save writes it,
        // instead of an empty database overwriting it.
        return { RestoreOutcome::Kind::notWritten, std::move(file) };
    }
    if (backup) {
        const qsizetype count = backup->file.sessions.size();
        qCInfo(lcStats).noquote()
            << QStringLiteral("база восстановлена из снимка %1, записей %2").arg(backup->name).arg(count);
        DiagLog::shared().log(QStringLiteral("stats"),
            QStringLiteral("restored from snapshot %1, records=%2").arg(backup->name).arg(count));
    }
    return { RestoreOutcome::Kind::written, std::move(file) };
}

std::optional<StatsStore::DecodedBackup> StatsStore::newestDecodableBackup(const QStringList &candidates)
{
    // The daily backups and the snapshots first, newest first; a copy kept
    // because its text did not read whole only when none of them decodes.
    for (const bool keptCopies : { false, true }) {
        for (const QString &candidate : candidates) {
            const QString name = QFileInfo(candidate).fileName();
            if (name.startsWith(keptCopyPrefix) != keptCopies)
                continue;
            auto bytes = readBackup(candidate);
            if (!bytes)
                continue; // unreadable, too large or not inflatable
            auto file = decodeDatabase(*bytes);
            if (!file)
                continue;
            return DecodedBackup { name, std::move(*bytes), std::move(*file) };
        }
    }
    return std::nullopt;
}

} // namespace Tavelune
