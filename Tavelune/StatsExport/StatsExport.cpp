#include "Tavelune/StatsExport/StatsExport.h"

namespace Tavelune::StatsExport {

QString fileName(Format format, const QDateTime &date)
{
    const QDateTime local = date.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    return QString::asprintf("Tavelune-Statistics-%04d-%02d-%02d-%02d%02d%02d.", d.year(), d.month(), d.day(),
               t.hour(), t.minute(), t.second())
        + (format == Format::csv ? QStringLiteral("csv") : QStringLiteral("json"));
}

Vodoziriru::Result<QByteArray> jsonData(const StatsFile &file)
{
    return file.encode();
}

std::optional<QTimeZone> timeZoneNamed(const QString &identifier)
{
    // The zone database's names are relative paths of letters, digits and
    // ". _ + - :"; anything else (an absolute path, "..", the empty name, which
    // Qt reads as the system zone) never reaches the lookup, which opens files.
    if (identifier.isEmpty() || identifier.size() > 128)
        return std::nullopt;
    for (QStringView part : QStringView(identifier).split(u'/')) {
        if (part.isEmpty() || part == u"." || part == u"..")
            return std::nullopt;
        for (QChar c : part) {
            const char16_t u = c.unicode();
            const bool allowed = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')
                || (u >= u'0' && u <= u'9') || u == u'.' || u == u'_' || u == u'+' || u == u'-' || u == u':';
            if (!allowed)
                return std::nullopt;
        }
    }
    QTimeZone zone(identifier.toLatin1());
    if (!zone.isValid())
        return std::nullopt;
    return zone;
}

} // namespace Tavelune::StatsExport
