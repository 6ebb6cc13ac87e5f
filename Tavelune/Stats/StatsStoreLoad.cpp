#include "Tavelune/Stats/StatsStore.h"

#include "Tavelune/Stats/RawDeflate.h"
#include "Tavelune/Stats/StatsLog.h"
#include "Tavelune/WhatsNew/DiagLog.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <sys/stat.h>

namespace Tavelune {

namespace {

constexpr qint64 supportedSchemaVersion = 1;

qint64 modificationNs(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::numeric_limits<qint64>::min(); // the distant past
    return qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

} // namespace

StatsFile StatsStore::load()
{
    m_droppedRecordsAtLoad = 0;
    RawDatabase raw = takePrefetchedDatabase();
    if (!raw.data) {
        m_lastWrittenSessionCount = 0;
        return {};
    }
    if (!raw.file) {
        const QString name = QStringLiteral("sessions-corrupt-%1.json").arg(nowSeconds());
        const QString target = m_dir + u'/' + name;
        if (!QFile::rename(databasePath(), target)) {
            // The move failed: keep the bytes already read under the quarantine
            // name before a restore replaces "sessions.json", so the only copy of
            // the damaged file survives.
            if (auto kept = StatsFileIO::writeWithoutOverwriting(target, *raw.data); !kept)
                qCCritical(lcStats).noquote() << QStringLiteral("не удалось записать %1: %2")
                                                     .arg(target, kept.error().localizedDescription());
        }
        qCCritical(lcStats).noquote()
            << QStringLiteral("sessions.json не читается, файл уведён в %1").arg(name);
        DiagLog::shared().log(QStringLiteral("stats"),
            QStringLiteral("sessions.json unreadable, quarantined \u2192 %1").arg(name));
        return restoreNewestDecodableSnapshot();
    }

    StatsFile file = std::move(*raw.file);
    m_lastWrittenSessionCount = qint64(file.sessions.size());
    m_droppedRecordsAtLoad = file.droppedRecords;
    if (file.droppedRecords <= 0 && file.schemaVersion < 2)
        return file;
    qCCritical(lcStats).noquote() << QStringLiteral(
        "sessions.json прочитан не полностью: отброшено записей %1, схема файла %2 "
        "при поддерживаемой %3")
                                         .arg(file.droppedRecords)
                                         .arg(file.schemaVersion)
                                         .arg(supportedSchemaVersion);
    DiagLog::shared().log(QStringLiteral("stats"),
        QStringLiteral("load: dropped=%1 fileSchema=%2 supported=%3")
            .arg(file.droppedRecords)
            .arg(file.schemaVersion)
            .arg(supportedSchemaVersion));
    const QString name = file.droppedRecords > 0
        ? QStringLiteral("sessions-before-lenient-drop-%1").arg(nowSeconds())
        : QStringLiteral("sessions-before-lenient-drop-schema%1").arg(file.schemaVersion);
    writeRawSnapshot(*raw.data, name);
    return file;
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
        const QString path = dir.filePath(name);
        candidates.push_back({ path, modificationNs(path) });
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

StatsFile StatsStore::restoreNewestDecodableSnapshot()
{
    m_lastWrittenSessionCount = 0;
    const QStringList candidates = listBackups();
    if (candidates.isEmpty()) {
        qCCritical(lcStats).noquote() << QStringLiteral("снимков в backups/ нет, база стартует пустой");
        return {};
    }
    for (const QString &candidate : candidates) {
        auto bytes = StatsFileIO::readAll(candidate);
        if (!bytes)
            continue; // unreadable
        if (QFileInfo(candidate).suffix() == QStringLiteral("z")) {
            QByteArray unpacked;
            qsizetype n = inflate(*bytes, 0, unpacked, maxSnapshotBytes);
            if (n == 0)
                n = inflate(*bytes, 2, unpacked, maxSnapshotBytes);
            if (n < 1 || n >= maxSnapshotBytes)
                continue; // inflateFailed or tooLarge
            bytes = std::move(unpacked);
        }
        auto file = StatsFile::decode(*bytes);
        if (!file)
            continue;
        const QString name = QFileInfo(candidate).fileName();
        Vodoziriru::Result<void> placed = StatsFileIO::createDirectory(m_dir);
        if (placed)
            placed = StatsFileIO::writeAtomically(databasePath(), *bytes);
        if (!placed) {
            const QString description = placed.error().localizedDescription();
            qCCritical(lcStats).noquote()
                << QStringLiteral("не удалось положить снимок %1 на место базы: %2").arg(name, description);
            DiagLog::shared().log(
                QStringLiteral("stats"), QStringLiteral("snapshot rollback failed: %1").arg(description));
            // The decoded history is returned all the same: the next good save
            // writes it, instead of an empty database overwriting it.
            m_lastWrittenSessionCount = qint64(file->sessions.size());
            m_droppedRecordsAtLoad = file->droppedRecords;
            return std::move(*file);
        }
        m_lastWrittenSessionCount = qint64(file->sessions.size());
        m_droppedRecordsAtLoad = file->droppedRecords;
        qCInfo(lcStats).noquote() << QStringLiteral("база восстановлена из снимка %1, записей %2")
                                         .arg(name)
                                         .arg(file->sessions.size());
        DiagLog::shared().log(QStringLiteral("stats"),
            QStringLiteral("restored from snapshot %1, records=%2").arg(name).arg(file->sessions.size()));
        return std::move(*file);
    }
    qCCritical(lcStats).noquote() << QStringLiteral(
        "ни один снимок из backups/ не декодируется, база стартует пустой");
    return {};
}

} // namespace Tavelune
