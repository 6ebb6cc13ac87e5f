/*
 * Keeps the statistics files in one folder: the session database, the running session and a
 * one-time backup of the old sessions. The folder is checked when the store is made and replaced
 * by a private temporary one if others could write there. The database can be read ahead on a
 * global queue before a store exists; the store then takes that result or reads the file itself.
 * Running-file writes and removals go through one serial queue, so they happen in the order
 * requested and a removal can judge the outcome of earlier writes.
 */
#include "Tavelune/Stats/StatsStore.h"

#include "Platform/DispatchQueue.h"
#include "Tavelune/Stats/StatsJson.h"
#include "Tavelune/Stats/StatsLog.h"
#include "Tavelune/WhatsNew/DiagLog.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace Tavelune {

namespace {

using Vodoziriru::JsonDateStrategy;

// Launch-time reads not yet taken, and the database files already loaded.
struct PrefetchRegistry
{
    // The background task fills `raw` before leaving the group, and the taker reads it only after
    // waiting on the group, so `raw` itself needs no lock.
    struct Entry
    {
        std::shared_ptr<StatsStore::PrefetchGroup> group;
        StatsStore::RawDatabase raw;
    };
    // Guards both collections below; every lookup and change of them happens under it.
    std::mutex lock;
    QHash<QString, std::shared_ptr<Entry>> pending;
    // Paths already loaded once, for which a later prefetch starts no new read.
    QSet<QString> consumed;

    static PrefetchRegistry &shared()
    {
        static PrefetchRegistry registry;
        return registry;
    }
};

// A failed read leaves only the error code. A file that was read but does not decode keeps its
// bytes in `data` with `file` empty, so the two failures can be told apart.
StatsStore::RawDatabase readAndDecode(const QString &path)
{
    StatsStore::RawDatabase raw;
    auto bytes = StatsFileIO::readAll(path, StatsStore::maxDatabaseBytes, &raw.signature);
    if (!bytes) {
        raw.readError = int(bytes.error().code());
        return raw;
    }
    raw.data = std::move(*bytes);
    raw.file = StatsStore::decodeDatabase(*raw.data);
    return raw;
}

// A folder of this user's own in the shared temporary directory: created 0700,
// and used only when it is a real directory owned by the user and closed to others.
std::optional<QString> privateFolder(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // An existing entry is acceptable at this point because the check below decides whether it may
    // be used.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    struct stat st;
    // lstat does not follow links, so a symbolic link is refused even if it points to a suitable
    // folder.
    if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()
        || (st.st_mode & 077) != 0)
        return std::nullopt;
    return path;
}

} // namespace

// A file whose lists could not be read counts as undecodable, even when the rest of it decoded.
std::optional<StatsFile> StatsStore::decodeDatabase(const QByteArray &bytes)
{
    auto file = StatsFile::decode(bytes);
    if (!file || file->listsUnreadable)
        return std::nullopt;
    return std::move(*file);
}

// Wall time is for timestamps; the third function is monotonic, so intervals measured with it are
// unaffected when the system time is changed.
StatsStore::Clock StatsStore::Clock::system()
{
    return { [] { return QDateTime::currentDateTimeUtc(); },
        [](std::chrono::microseconds d) { std::this_thread::sleep_for(d); },
        [] { return std::chrono::steady_clock::now().time_since_epoch(); } };
}

// Has to be called before the work is handed to another thread, otherwise a waiter could see zero
// and return too early.
void StatsStore::PrefetchGroup::enter()
{
    std::lock_guard guard(m_lock);
    ++m_entered;
}

void StatsStore::PrefetchGroup::leave()
{
    {
        std::lock_guard guard(m_lock);
        --m_entered;
    }
    m_done.notify_all();
}

// Returns at once when nothing has entered. The predicate is checked again on each wake-up, so
// spurious ones do no harm.
void StatsStore::PrefetchGroup::wait()
{
    std::unique_lock guard(m_lock);
    m_done.wait(guard, [this] { return m_entered == 0; });
}

bool StatsStore::PrefetchGroup::isDone() const
{
    std::lock_guard guard(m_lock);
    return m_entered == 0;
}

QString StatsStore::RestoreError::errorDescription() const
{
    switch (kind) {
    case Kind::unreadable:
        return QStringLiteral("файл %1 не читается").arg(QFileInfo(url).fileName());
    case Kind::tooLarge:
        return QStringLiteral("снимок неправдоподобно велик: %1 байт").arg(size);
    case Kind::inflateFailed:
        return QStringLiteral("снимок не распаковывается");
    }
    return {};
}

StatsStore::StatsStore(QString dir, Clock clock)
    : m_io(Platform::DispatchQueue::makeSerial(QStringLiteral("Tavelune.StatsStore"), Platform::QoS::utility))
    , m_dir(std::move(dir))
    , m_clock(std::move(clock))
{ }

StatsStore::~StatsStore() = default;

// The result is held by a shared_ptr because the queued tasks call weak_from_this(), which yields
// an empty pointer for an object without one. A rejected folder is logged and replaced rather than
// failing, so a store is always returned.
std::shared_ptr<StatsStore> StatsStore::make(const std::optional<QString> &directory, Clock clock)
{
    QString dir = directory ? *directory : defaultDirectory();
    if (!isSafeDirectory(dir)) {
        const QString fallback = privateFallbackDirectory();
        qCCritical(lcStats).noquote()
            << QStringLiteral("папка %1 не принадлежит пользователю или открыта на запись другим, "
                              "статистика пишется в %2")
                   .arg(dir, fallback);
        DiagLog::shared().log(
            QStringLiteral("stats"), QStringLiteral("unsafe folder %1, using %2").arg(dir, fallback));
        dir = fallback;
    }
    return std::shared_ptr<StatsStore>(new StatsStore(dir, std::move(clock)));
}

bool StatsStore::isSafeDirectory(const QString &directory)
{
    const QFileInfo info(directory);
    // A folder that does not exist yet is accepted, as the writes create it. A dangling link is
    // not: it goes on to the check below, where its canonical path is empty.
    if (!info.exists() && !info.isSymLink())
        return true;
    const QString resolved = info.canonicalFilePath();
    // The target of a link is judged, not the link. For a folder of this user, mode 0755 passes
    // and 0775 fails on the group write bit.
    struct stat st;
    return !resolved.isEmpty() && ::stat(QFile::encodeName(resolved).constData(), &st) == 0
        && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

QString StatsStore::defaultDirectory()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!data.isEmpty())
        return QDir::cleanPath(data);
    return privateFallbackDirectory();
}

QString StatsStore::privateFallbackDirectory()
{
    const QString base = QDir::tempPath() + QStringLiteral("/Tavelune-%1").arg(::getuid());
    if (auto folder = privateFolder(base))
        return *folder;
    // Someone else holds that name: take a fresh private folder instead.
    QByteArray unique = QFile::encodeName(base + QStringLiteral("-XXXXXX"));
    // mkdtemp replaces the X characters in the buffer with a unique suffix and creates the folder
    // with mode 0700.
    if (::mkdtemp(unique.data()))
        return QFile::decodeName(unique);
    return base;
}

QString StatsStore::databasePath() const
{
    return m_dir + QStringLiteral("/sessions.json");
}

QString StatsStore::runningPath() const
{
    return m_dir + QStringLiteral("/running.json");
}

QString StatsStore::backupsPath() const
{
    return m_dir + QStringLiteral("/backups");
}

qint64 StatsStore::nowSeconds() const
{
    return StatsTime::wholeSecond(m_clock.now());
}

// Starts reading the database in the background and returns a group to wait on. A second call for
// the same folder shares the first read, and a folder whose database was already taken gets an
// empty group that counts as done.
std::shared_ptr<StatsStore::PrefetchGroup> StatsStore::prefetch(const QString &directory)
{
    // Must be built exactly as in takePrefetchedDatabase(), since the path is the registry key;
    // cleaning makes "dir/" and "dir" meet.
    const QString url = QDir::cleanPath(directory) + QStringLiteral("/sessions.json");
    auto &registry = PrefetchRegistry::shared();
    std::lock_guard guard(registry.lock);
    if (auto it = registry.pending.constFind(url); it != registry.pending.cend())
        return (*it)->group;
    auto entry = std::make_shared<PrefetchRegistry::Entry>();
    entry->group = std::make_shared<PrefetchGroup>();
    if (registry.consumed.contains(url))
        return entry->group;
    registry.pending.insert(url, entry);
    // Entered before the task is queued and while the lock is held, so whoever finds this entry
    // also finds the group busy.
    entry->group->enter();
    Platform::DispatchQueue::global(Platform::QoS::userInitiated)->async([entry, url] {
        entry->raw = readAndDecode(url);
        entry->group->leave();
    });
    return entry->group;
}

// Hands over the prefetched result once, waiting if the read is still under way. Without one, as
// on any later call with no prefetch pending, it reads the file on the calling thread.
StatsStore::RawDatabase StatsStore::takePrefetchedDatabase()
{
    const QString url = QDir::cleanPath(m_dir) + QStringLiteral("/sessions.json");
    std::shared_ptr<PrefetchRegistry::Entry> entry;
    {
        auto &registry = PrefetchRegistry::shared();
        std::lock_guard guard(registry.lock);
        // Taking the entry and marking the path happen under one lock, so no prefetch can slip in
        // between and start a read nobody takes. The lock is released before the wait, which keeps
        // other folders from being held up.
        entry = registry.pending.take(url);
        registry.consumed.insert(url);
    }
    if (entry) {
        entry->group->wait();
        return std::move(entry->raw);
    }
    return readDatabase();
}

StatsStore::RawDatabase StatsStore::readDatabase() const
{
    return readAndDecode(databasePath());
}

// Runs synchronously on the store's queue, so it waits for earlier queued work and the caller
// knows the outcome on return. It must not be called from that queue itself, as a serial queue
// cannot wait for its own task.
bool StatsStore::writeLegacyBackup(const std::vector<LegacySession> &sessions)
{
    bool ok = false;
    const auto ran = m_io->sync([&] {
        const QString path = m_dir + QStringLiteral("/sessions-legacy-backup.json");
        // The first backup is kept: an existing file counts as success, and the sessions passed in
        // are not written.
        if (StatsFileIO::isRegularFile(path)) {
            ok = true;
            return;
        }
        Vodoziriru::Result<void> result = StatsFileIO::createDirectory(m_dir);
        if (result) {
            auto bytes = Vodoziriru::encodeJson(
                sessions, { .prettyPrinted = true, .sortedKeys = true }, JsonDateStrategy::iso8601);
            result = bytes ? StatsFileIO::writeWithoutOverwriting(path, *bytes)
                           : Vodoziriru::Result<void>(std::unexpected(bytes.error()));
        }
        if (!result) {
            qCCritical(lcStats).noquote()
                << QStringLiteral("не удалось записать %1: %2")
                       .arg(QFileInfo(path).fileName(), result.error().localizedDescription());
            return;
        }
        ok = true;
    });
    return ran && ok;
}

void StatsStore::writeRunningSession(const TimerSession &session, const QString &path)
{
    // The task owns copies of the folder, session and path, so the write is carried out even if
    // the store is gone by then. The weak pointer serves only to record the outcome.
    m_io->async([weak = weak_from_this(), dir = m_dir, session, path] {
        Vodoziriru::Result<void> result = StatsFileIO::createDirectory(dir);
        if (result) {
            auto bytes = Vodoziriru::encodeJson(
                session, { .prettyPrinted = true, .sortedKeys = true }, JsonDateStrategy::iso8601);
            result = bytes ? StatsFileIO::writeAtomically(path, *bytes)
                           : Vodoziriru::Result<void>(std::unexpected(bytes.error()));
        }
        if (const auto self = weak.lock())
            self->m_lastRunningWriteSucceeded = result.has_value();
        if (!result)
            qCCritical(lcStats).noquote() << QStringLiteral("не удалось записать %1: %2")
                                                 .arg(path, result.error().localizedDescription());
    });
}

// A file that is missing, unreadable or undecodable gives no session and no message; only a
// decoded record that fails its sanity check is logged.
std::optional<TimerSession> StatsStore::readRunningSession()
{
    auto bytes = StatsFileIO::readAll(runningPath(), maxDatabaseBytes);
    if (!bytes)
        return std::nullopt;
    auto session = Vodoziriru::decodeJson<TimerSession>(*bytes, JsonDateStrategy::iso8601);
    if (!session)
        return std::nullopt;
    if (!session->isSane()) {
        qCCritical(lcStats).noquote() << QStringLiteral(
            "running.json не прошёл проверку достоверности, брошенная сессия не восстановлена");
        return std::nullopt;
    }
    return std::move(*session);
}

// Queued behind the writes requested before it, so the flags it reads already reflect them. After
// a failed database write the running file stays, as it may be the only copy of the session on
// disk.
void StatsStore::removeRunningFileIfWriteSucceeded()
{
    m_io->async([weak = weak_from_this()] {
        const auto self = weak.lock();
        if (!self)
            return;
        if (!self->m_lastDatabaseWriteSucceeded) {
            // Only a running file this store wrote last holds the session.
            if (self->m_lastRunningWriteSucceeded && StatsFileIO::exists(self->runningPath()))
                qCCritical(lcStats).noquote()
                    << QStringLiteral("запись базы не удалась — running.json оставлен на диске, сессия "
                                      "восстановится на следующем старте");
            else
                qCCritical(lcStats).noquote() << QStringLiteral(
                    "запись базы не удалась, running.json не записан — сессия только в памяти "
                    "и запишется при следующей удачной записи");
            return;
        }
        QFile::remove(self->runningPath());
    });
}

// Removes the file whatever the last database write did, for a session known to be in the database
// already. The path is captured by value, so the task does not need the store to be alive.
void StatsStore::discardRunningFile()
{
    m_io->async([path = runningPath()] { QFile::remove(path); });
}

} // namespace Tavelune
