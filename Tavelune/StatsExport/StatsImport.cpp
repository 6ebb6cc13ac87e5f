/*
 * Brings a statistics file from disk to a value that can be merged. The check and the read work on
 * one open descriptor; decodeImport then parses the bytes, measures them against the limits and
 * hands them to normalizeImport, which mends fields and drops sessions it cannot use. A file may
 * grow meanwhile, so its size is tested before the read, capped during it and tested again before
 * decoding. Failures travel back as values, and importFile wraps them into one type.
 */
#include "Tavelune/StatsExport/StatsExport.h"

#include "Tavelune/Stats/StatsFileIO.h"
#include "Tavelune/Stats/StatsStore.h"
#include "Vodoziriru/Extensions/String+Truncation.h"

#include <QHash>

#include <algorithm>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace Tavelune::StatsExport {

namespace {

void pullBack(QDateTime &date, const QDateTime &now)
{
    if (date > now)
        date = now;
}

// Lower case fails here, so the text must be in upper case before it is tested.
bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F');
}

// "#RRGGBB" in upper case, or nothing.
std::optional<QString> cleanColor(const QString &text)
{
    QString color = text.trimmed().toUpper();
    // The length is tested before the first character is read, since an empty text has none.
    if (color.size() != 7 || color[0] != u'#' || !std::all_of(color.cbegin() + 1, color.cend(), isHexDigit))
        return std::nullopt;
    return color;
}

} // namespace

std::expected<qint64, ImportError> checkImportFile(const ImportFile &file)
{
    struct stat st;
    // A directory, a pipe or a device opens without error and is turned away here, before any
    // read.
    if (::fstat(file.descriptor(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::unexpected(ImportError::notAFile());
    if (st.st_size > maxImportBytes)
        return std::unexpected(ImportError::tooLarge(st.st_size));
    return qint64(st.st_size);
}

Vodoziriru::Result<QByteArray> readImportFile(const ImportFile &file)
{
    // One byte past the limit is enough to tell that the file is too large.
    constexpr qint64 cap = maxImportBytes + 1;
    // The size only sets how much to reserve; the loop goes on to the end of the file or the cap
    // whatever it says. A failed fstat counts as 0.
    struct stat st;
    const qint64 size = ::fstat(file.descriptor(), &st) == 0 ? qint64(st.st_size) : 0;
    QByteArray bytes;
    bytes.reserve(qsizetype(std::clamp<qint64>(size + 1, 0, cap)));
    char chunk[65536];
    while (bytes.size() < cap) {
        // The last chunk is cut to what the cap leaves, so the result never passes 67108865 bytes.
        const size_t want = size_t(std::min<qint64>(qint64(sizeof chunk), cap - bytes.size()));
        const ssize_t n = ::read(file.descriptor(), chunk, want);
        if (n < 0) {
            // A signal came before any byte was read, so nothing is lost by trying again.
            if (errno == EINTR)
                continue;
            return std::unexpected(StatsFileIO::systemError(errno, file.path()));
        }
        if (n == 0)
            break;
        bytes.append(chunk, n);
    }
    return bytes;
}

std::expected<ImportedDatabase, ImportError> decodeImport(
    const QByteArray &data, const ImportLimits &limits, const QDateTime &now)
{
    if (data.size() > maxImportBytes)
        return std::unexpected(ImportError::tooLarge(data.size()));
    // Read as the store reads its database: sessions or tombstones given as
    // something other than a list hide what the file holds.
    std::optional<StatsFile> decoded = StatsStore::decodeDatabase(data);
    if (!decoded)
        return std::unexpected(ImportError::notReadable());
    const StatsFile &file = *decoded;
    // The order of the tests decides which error is reported: with four records of each kind and
    // limits of three, it names the sessions.
    if (file.schemaVersion != 1)
        return std::unexpected(ImportError::unsupportedSchema(file.schemaVersion));
    if (file.sessions.size() > limits.maxSessions)
        return std::unexpected(ImportError::tooManyRecords(QStringLiteral("sessions"), file.sessions.size()));
    if (file.projects.size() > limits.maxProjects)
        return std::unexpected(ImportError::tooManyRecords(QStringLiteral("projects"), file.projects.size()));
    if (file.tombstones.size() > limits.maxTombstones)
        return std::unexpected(
            ImportError::tooManyRecords(QStringLiteral("tombstones"), file.tombstones.size()));
    // Tested before the cleaning, so a file with nothing but a running session is not empty: it
    // comes back without sessions and with one skipped.
    if (file.sessions.isEmpty() && file.projects.isEmpty() && file.tombstones.isEmpty())
        return std::unexpected(ImportError::empty());
    // `file` refers to the value moved away here and must not be used from this line on.
    auto [clean, removed]
        = normalizeImport(std::move(*decoded), now, limits.maxLabelLength, limits.maxSortOrder);
    const qint64 skipped = clean.droppedRecords + removed;
    return ImportedDatabase { std::move(clean), skipped };
}

// Sessions go into a new list because some fall out; projects and tombstones are mended in place
// and none is removed.
std::pair<StatsFile, qint64> normalizeImport(
    StatsFile file, const QDateTime &now, qint64 labelLimit, qint64 sortOrderLimit)
{
    const QString currentZone = QString::fromLatin1(QTimeZone::systemTimeZoneId());
    QHash<QString, bool> knownZones;
    qint64 removed = 0;
    QList<TimerSession> sessions;
    sessions.reserve(file.sessions.size());
    for (TimerSession &s : file.sessions) {
        // An end equal to the start is kept.
        if ((s.endedAt && *s.endedAt < s.startedAt) || s.status == SessionStatus::running) {
            ++removed;
            continue;
        }
        pullBack(s.updatedAt, now);
        pullBack(s.lastSeenAt, now);
        // The answer is kept for each name, so many sessions in one zone cost a single lookup.
        auto known = knownZones.constFind(s.timezone);
        if (known == knownZones.cend())
            known = knownZones.insert(s.timezone, timeZoneNamed(s.timezone).has_value());
        if (!*known)
            s.timezone = currentZone;
        // The limit counts characters as people see them: an emoji joined from several code points
        // counts once and is not cut apart.
        if (s.label)
            s.label = Vodoziriru::truncEnd(*s.label, labelLimit, u"");
        sessions.push_back(std::move(s));
    }
    file.sessions = std::move(sessions);

    for (StatsProject &p : file.projects) {
        // The limit must not be negative, or the lower bound of the clamp would exceed the upper
        // one.
        if (p.sortOrder)
            p.sortOrder = std::clamp(*p.sortOrder, -sortOrderLimit, sortOrderLimit);
        // A colour that does not pass becomes absent; the project stays.
        if (p.colorHex)
            p.colorHex = cleanColor(*p.colorHex);
        pullBack(p.createdAt, now);
        pullBack(p.updatedAt, now);
        if (p.archivedAt)
            pullBack(*p.archivedAt, now);
    }
    for (SessionTombstone &t : file.tombstones)
        pullBack(t.deletedAt, now);
    return { std::move(file), removed };
}

std::expected<ImportedDatabase, ImportFailure> importFile(
    const QString &path, const ImportLimits &limits, const QDateTime &now)
{
    // Held until the return, so the check and the read share one descriptor, which is closed on
    // every way out.
    std::expected<ImportFile, ImportFailure> file = ImportFile::open(path);
    if (!file)
        return std::unexpected(std::move(file.error()));
    if (auto size = checkImportFile(*file); !size)
        return std::unexpected(ImportFailure { size.error() });
    Vodoziriru::Result<QByteArray> bytes = readImportFile(*file);
    if (!bytes)
        return std::unexpected(ImportFailure { std::move(bytes.error()) });
    std::expected<ImportedDatabase, ImportError> imported = decodeImport(*bytes, limits, now);
    if (!imported)
        return std::unexpected(ImportFailure { imported.error() });
    return std::move(*imported);
}

} // namespace Tavelune::StatsExport
