/*
 * Gives an import failure two texts, both chosen by its kind: an English description with the
 * figures of the case, and a key under which a message can be looked up.
 */
#include "Tavelune/StatsExport/ImportError.h"

namespace Tavelune::StatsExport {

QString ImportError::description() const
{
    switch (kind) {
    case Kind::tooLarge:
        // What value means depends on the kind: bytes here, a schema version or a record count
        // below.
        return QStringLiteral("too large (%1 bytes)").arg(value);
    case Kind::unsupportedSchema:
        return QStringLiteral("unsupported schemaVersion %1").arg(value);
    case Kind::tooManyRecords:
        // The number is made a string first because the arg() that fills both places at once takes
        // strings only.
        return QStringLiteral("too many records (%1 %2)").arg(QString::number(value), records);
    case Kind::notAFile:
        return QStringLiteral("not a regular file");
    case Kind::notReadable:
        return QStringLiteral("not readable as a stats database");
    case Kind::empty:
        return QStringLiteral("empty (no sessions, projects or tombstones)");
    }
    return {};
}

QString ImportError::messageKey() const
{
    switch (kind) {
    case Kind::tooLarge:
        return QStringLiteral("stats_import_error_too_large");
    case Kind::unsupportedSchema:
        return QStringLiteral("stats_import_error_schema");
    case Kind::tooManyRecords:
        return QStringLiteral("stats_import_error_too_many");
    // Two kinds share one key; only description() tells them apart.
    case Kind::notAFile:
    case Kind::notReadable:
        return QStringLiteral("stats_import_error_unreadable");
    case Kind::empty:
        return QStringLiteral("stats_import_error_empty");
    }
    return {};
}

} // namespace Tavelune::StatsExport
