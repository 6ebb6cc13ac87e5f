/*
 * Makes, checks and thins out the copies in the backups folder, and thins the quarantined copies
 * beside the database. A snapshot is written from the bytes of "sessions.json" or from bytes
 * handed in; one write path replaces a file of the same name, the other refuses to. Both report
 * into a shared outage flag, which decides whether a failure is logged. The daily path goes
 * further: it reads its snapshot back before it remembers the day as done. Pruning goes by file
 * names and leaves names it does not recognise.
 */
#include "Tavelune/Stats/StatsStore.h"

#include "Platform/DispatchQueue.h"
#include "Tavelune/Stats/RawDeflate.h"
#include "Tavelune/Stats/StatsCalendar.h"
#include "Tavelune/Stats/StatsLog.h"
#include "Tavelune/WhatsNew/DiagLog.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace Tavelune {

namespace {

// Removes every copy but the newest few; each copy goes with the key that
// orders it, a larger key being newer. Errors are ignored.
template <class Key> void removeAllButNewest(QDir &dir, std::vector<std::pair<Key, QString>> copies)
{
    // Sorted newest first, so the copies from index newestCopiesKept on are the surplus: of five
    // copies, those at 3 and 4 go, and with three or fewer the loop does nothing.
    std::stable_sort(
        copies.begin(), copies.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (size_t i = StatsStore::newestCopiesKept; i < copies.size(); ++i)
        dir.remove(copies[i].second);
}

} // namespace

bool StatsStore::makeDailyBackupIfNeeded()
{
    const QString day = StatsCalendar::dayKey(m_clock.now());
    // Once a day is verified, later calls cost no file access; the key changes with the date,
    // which makes the check run again.
    if (m_verifiedBackupDay == day)
        return true;
    const QString name = QStringLiteral("sessions-") + day;
    const QString base = backupsPath() + u'/' + name;
    QStringList unusable;
    for (const QString &path : { base + QStringLiteral(".json.z"), base + QStringLiteral(".json") }) {
        if (!StatsFileIO::exists(path))
            continue;
        // Existence is not enough: a file that is empty or does not decode would otherwise block
        // that day's backup. It is only noted here and stays on disk until a replacement has been
        // verified.
        if (backupHoldsADatabase(path)) {
            m_verifiedBackupDay = day;
            return true;
        }
        unusable.append(path);
    }
    auto bytes = StatsFileIO::readAll(databasePath(), maxDatabaseBytes);
    if (!bytes || bytes->isEmpty())
        return false;
    if (!unusable.isEmpty())
        qCCritical(lcStats).noquote() << QStringLiteral("снимок %1 пуст или не читается, делаем заново")
                                             .arg(QFileInfo(unusable.first()).fileName());
    if (!writeSnapshot(*bytes, name, true))
        return false;
    // It counts only once it reads back as the database it was made from.
    const bool compressed = StatsFileIO::exists(base + QStringLiteral(".json.z"));
    // writeSnapshot falls back to the plain form when compression gives nothing, so the name to
    // read back depends on what is on disk.
    const QString written = base + (compressed ? QStringLiteral(".json.z") : QStringLiteral(".json"));
    // A failed read gives an empty optional, which equals no byte array, so it counts as a
    // mismatch too. The day then stays unverified and the next call tries again.
    if (readBackup(written) != *bytes)
        return false;
    // The path just written may itself be in the list, since an unusable file of that name was
    // replaced; it must not be deleted.
    for (const QString &path : std::as_const(unusable))
        if (path != written)
            QFile::remove(path);
    m_verifiedBackupDay = day;
    return true;
}

bool StatsStore::backupHoldsADatabase(const QString &path)
{
    const auto bytes = readBackup(path);
    return bytes && !bytes->isEmpty() && decodeDatabase(*bytes).has_value();
}

bool StatsStore::writeSnapshot(const QByteArray &bytes, const QString &name, bool compress)
{
    QString target = backupsPath() + u'/' + name + QStringLiteral(".json");
    std::optional<QByteArray> packed;
    // The suffix is added only when compression succeeded, because readBackup decides by the "z"
    // suffix whether to inflate.
    if (compress && (packed = RawDeflate::compress(bytes)))
        target += QStringLiteral(".z");
    auto w = StatsFileIO::writeAtomically(target, packed ? *packed : bytes);
    if (w) {
        noteBackupsWritten();
        return true;
    }
    const QString description = w.error().localizedDescription();
    logBackupsFailure(QStringLiteral("не удалось записать снимок %1: %2").arg(target, description),
        description, isFolderFailure(int(w.error().code())));
    return false;
}

bool StatsStore::isFolderFailure(int error)
{
    // These codes mean that something already stands at that one name. Any other code, such as
    // ENOSPC or EACCES, would hit the next snapshot as well and counts as an outage of the folder.
    return error != EEXIST && error != EISDIR && error != ENOTEMPTY;
}

void StatsStore::logBackupsFailure(const QString &message, const QString &description, bool ofTheFolder)
{
    if (!ofTheFolder) {
        qCCritical(lcStats).noquote() << message;
        return;
    }
    // exchange sets the flag and returns its earlier value in one step, so only the first failure
    // of an outage gets past this line. noteBackupsWritten clears it.
    if (m_backupsOutage.exchange(true))
        return;
    qCCritical(lcStats).noquote() << QStringLiteral(
        "%1 — папка backups/ недоступна, база пишется без снимков, пока она не станет доступна")
                                         .arg(message);
    DiagLog::shared().log(
        QStringLiteral("stats"), QStringLiteral("backups unavailable: %1").arg(description));
}

bool StatsStore::writeBackupSnapshot(const QString &name)
{
    (void)StatsFileIO::createDirectory(backupsPath());
    auto bytes = StatsFileIO::readAll(databasePath(), maxDatabaseBytes);
    if (!bytes || bytes->isEmpty())
        return false;
    return writeSnapshot(*bytes, name, false);
}

bool StatsStore::writeRawSnapshot(const QByteArray &bytes, const QString &name)
{
    bool kept = false;
    // The block can capture locals by reference because sync waits for it to end. On the serial
    // queue itself that wait would never finish.
    const auto ran = m_io->sync([&] { kept = storeRawSnapshot(bytes, name); });
    return ran && kept;
}

bool StatsStore::storeRawSnapshot(const QByteArray &bytes, const QString &name)
{
    const QString path = backupsPath() + u'/' + name + QStringLiteral(".json");
    Vodoziriru::Result<void> result = StatsFileIO::createDirectory(backupsPath());
    const bool attempted = result.has_value();
    if (attempted)
        result = StatsFileIO::writeWithoutOverwriting(path, bytes);
    // A snapshot of that name from an earlier launch may hold these bytes
    // already; or this one stands whole but its folder was not synced.
    const bool kept = result.has_value() || readBackup(path) == bytes;
    // Only a write that really succeeded ends the outage; finding the same bytes from earlier
    // proves nothing about the folder now.
    if (result)
        noteBackupsWritten();
    // Not kept implies that result holds an error, so reading error() is valid here. EEXIST with
    // equal bytes is a plain success and logs nothing.
    if (!kept)
        logBackupsFailure(
            QStringLiteral("не удалось сохранить %1: %2").arg(name, result.error().localizedDescription()),
            result.error().localizedDescription(), isFolderFailure(int(result.error().code())));
    else if (attempted && !result && result.error().code() != EEXIST)
        qCCritical(lcStats).noquote() << QStringLiteral("%1 сохранён, но папка не записана на диск: %2")
                                             .arg(name, result.error().localizedDescription());
    return kept;
}

void StatsStore::pruneBackups()
{
    QDir dir(backupsPath());
    if (!dir.exists())
        return;
    const QStringList names = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    std::vector<std::pair<QString, QString>> daily; // (day key, name)
    std::vector<std::pair<qint64, QString>> shrink; // (seconds, name)
    // (when it was made, name): a copy made by a link has the database's
    // modification time, and a name carries no time when only the schema was newer.
    std::vector<std::pair<std::pair<qint64, QString>, QString>> keptCopies;
    const QString shrinkPrefix = QStringLiteral("sessions-before-shrink-");
    const QString dailyPrefix = QStringLiteral("sessions-");
    for (const QString &name : names) {
        QString stem = name;
        // The longer suffix goes first: removing ".json" first would turn "a.json.z" into "a.z",
        // and the key would no longer parse.
        stem.remove(QStringLiteral(".json.z"));
        stem.remove(QStringLiteral(".json"));
        // The order of these tests matters, since all three prefixes begin with "sessions-" and
        // the daily one would match every one of them.
        if (name.startsWith(keptCopyPrefix)) {
            struct stat st;
            // lstat does not follow links, so a symbolic link or a folder with this prefix is
            // neither counted nor removed. The change time is used because making a hard link
            // updates it.
            if (::lstat(QFile::encodeName(dir.filePath(name)).constData(), &st) == 0 && S_ISREG(st.st_mode))
                keptCopies.push_back(
                    { { qint64(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec, name }, name });
        } else if (stem.startsWith(shrinkPrefix)) {
            bool ok = false;
            const qint64 number = stem.mid(shrinkPrefix.size()).toLongLong(&ok);
            // A suffix that is no number sorts as 0, the oldest, and is the first to go.
            shrink.emplace_back(ok ? number : 0, name);
        } else if (stem.startsWith(dailyPrefix)) {
            const QString key = stem.mid(dailyPrefix.size());
            // Ten digits or hyphens, as in 2024-03-01. Other names under the daily prefix are
            // never put up for deletion.
            const bool isDayKey = key.size() == 10
                && std::all_of(key.begin(), key.end(), [](QChar c) { return c.isDigit() || c == u'-'; });
            if (isDayKey)
                daily.emplace_back(key, name);
        }
    }

    std::stable_sort(
        daily.begin(), daily.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QSet<QString> retained;
    // The two rules add up. With a backup for each day from 2024-01-01 to 2024-03-10, this keeps
    // March 4 to 10, and the loop below adds March 1, February 1 and January 1: ten files in all.
    for (size_t i = 0; i < daily.size() && i < 7; ++i)
        retained.insert(daily[i].second);
    int firstOfMonth = 0;
    for (const auto &[key, name] : daily) {
        if (firstOfMonth == 3)
            break;
        if (key.endsWith(QStringLiteral("-01"))) {
            retained.insert(name);
            ++firstOfMonth;
        }
    }
    for (const auto &[key, name] : daily)
        if (!retained.contains(name))
            dir.remove(name);

    removeAllButNewest(dir, std::move(shrink));
    removeAllButNewest(dir, std::move(keptCopies));
}

void StatsStore::pruneQuarantinedCopies()
{
    // "sessions-corrupt-" seconds [ "-" counter ] ".json"; other names stay.
    static const QRegularExpression form(
        QStringLiteral("^sessions-corrupt-(\\d{1,18})(?:-(\\d{1,9}))?\\.json$"));
    QDir dir(m_dir);
    const QStringList names = dir.entryList({ QStringLiteral("sessions-corrupt-*") },
        QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Unsorted);
    std::vector<std::pair<std::pair<qint64, qint64>, QString>> copies;
    for (const QString &name : names) {
        const QRegularExpressionMatch match = form.match(name);
        // At most 18 digits always fit in a qint64. A missing counter is captured as empty text
        // and reads as 0, so within one second the plain name is older than "-1", matching the
        // order in which keepAside hands out names.
        if (match.hasMatch())
            copies.push_back({ { match.captured(1).toLongLong(), match.captured(2).toLongLong() }, name });
    }
    removeAllButNewest(dir, std::move(copies));
}

} // namespace Tavelune
