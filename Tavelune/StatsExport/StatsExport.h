#pragma once

#include "Tavelune/Stats/StatsFile.h"
#include "Tavelune/StatsExport/ImportError.h"
#include "Tavelune/StatsExport/ImportFailure.h"
#include "Tavelune/StatsExport/ImportFile.h"
#include "Tavelune/StatsExport/ImportLimits.h"
#include "Tavelune/StatsExport/ImportedDatabase.h"

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>

#include <expected>
#include <optional>
#include <utility>

namespace Tavelune {

// Export of the statistics database as JSON (a complete copy that imports
// back) or as a CSV table for spreadsheets, and the checks, limits and
// cleaning of a JSON file brought back in. Pure operations over values, safe
// on any thread; none of them changes the live database.
namespace StatsExport {

enum class Format { json, csv };

// Files larger than this are refused before and after reading.
inline constexpr qint64 maxImportBytes = 67108864;

// "Tavelune-Statistics-yyyy-MM-dd-HHmmss" in the current time zone, then the
// format's extension.
QString fileName(Format format, const QDateTime &date);

// The statistics file's own JSON form.
Vodoziriru::Result<QByteArray> jsonData(const StatsFile &file);

// UTF-8 with a byte-order mark, CR LF line ends, one row per session by start
// time. Texts that come from the database are written so that a spreadsheet
// never reads them as a formula.
QByteArray csvData(const QList<TimerSession> &sessions, const QList<StatsProject> &projects);

// The zone of an identifier, or nothing when no zone has it. Only names of the
// zone database's form are looked up: never a path, never the empty name.
std::optional<QTimeZone> timeZoneNamed(const QString &identifier);

// The size of the open file when it is a regular file within maxImportBytes.
std::expected<qint64, ImportError> checkImportFile(const ImportFile &file);
// The file's bytes, read through its descriptor, never more than
// maxImportBytes + 1 of them.
Vodoziriru::Result<QByteArray> readImportFile(const ImportFile &file);

// Decodes leniently, then refuses a foreign schema, a breach of the record
// limits and a file without records, then cleans what is left.
std::expected<ImportedDatabase, ImportError> decodeImport(const QByteArray &data, const ImportLimits &limits,
    const QDateTime &now = QDateTime::currentDateTimeUtc());

// Drops sessions that end before they start or still run; pulls dates in the
// future back to `now`; replaces unknown time zones with the current one; cuts
// long labels; clamps sort orders; keeps only valid "#RRGGBB" colours. Returns
// the file and the number of sessions dropped.
std::pair<StatsFile, qint64> normalizeImport(
    StatsFile file, const QDateTime &now, qint64 labelLimit, qint64 sortOrderLimit);

// Open, check, read and decode in that order; the first failure ends it.
std::expected<ImportedDatabase, ImportFailure> importFile(
    const QString &path, const ImportLimits &limits, const QDateTime &now = QDateTime::currentDateTimeUtc());

} // namespace StatsExport
} // namespace Tavelune
