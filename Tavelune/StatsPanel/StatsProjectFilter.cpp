/*
 * Turns a project filter into its stored text and back, writing identifiers in upper case without
 * braces.
 */
#include "Tavelune/StatsPanel/StatsProjectFilter.h"

namespace Tavelune {

QString StatsProjectFilter::storedValue() const
{
    switch (kind) {
    case Kind::project:
        return id.toString(QUuid::WithoutBraces).toUpper();
    case Kind::all:
        return QStringLiteral("all");
    case Kind::none:
        return QStringLiteral("none");
    }
    return {};
}

StatsProjectFilter StatsProjectFilter::fromStoredValue(const std::optional<QString> &stored)
{
    if (!stored || *stored == u"all")
        return all();
    if (*stored == u"none")
        return none();
    const QUuid id = QUuid::fromString(*stored);
    // Text that does not parse gives a null id, which must not become a project filter.
    return id.isNull() ? all() : project(id);
}

} // namespace Tavelune
