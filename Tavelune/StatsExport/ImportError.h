#pragma once

#include <QString>

namespace Tavelune::StatsExport {

// Why an import file was refused. The description is for the diagnostic log
// only; people see the text of messageKey(), which carries no numbers.
struct ImportError
{
    enum class Kind { tooLarge, unsupportedSchema, tooManyRecords, notAFile, notReadable, empty };

    Kind kind = Kind::notReadable;
    // The size in bytes (tooLarge), the schema version found (unsupportedSchema)
    // or the record count (tooManyRecords).
    qint64 value = 0;
    // "sessions", "projects" or "tombstones" (tooManyRecords).
    QString records;

    static ImportError tooLarge(qint64 size) { return { Kind::tooLarge, size, {} }; }
    static ImportError unsupportedSchema(qint64 version) { return { Kind::unsupportedSchema, version, {} }; }
    static ImportError tooManyRecords(const QString &kind, qint64 count)
    {
        return { Kind::tooManyRecords, count, kind };
    }
    static ImportError notAFile() { return { Kind::notAFile, 0, {} }; }
    static ImportError notReadable() { return { Kind::notReadable, 0, {} }; }
    static ImportError empty() { return { Kind::empty, 0, {} }; }

    // One line of English, e.g. "too many records (50001 sessions)".
    QString description() const;
    // The string-table key of the alert text.
    QString messageKey() const;

    friend bool operator==(const ImportError &, const ImportError &) = default;
};

} // namespace Tavelune::StatsExport
