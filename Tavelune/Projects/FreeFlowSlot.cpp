/*
 * Reads the Free Flow place off a row of chips and converts it to settings text and back. Anything
 * that names no other place falls to last, so reading never fails.
 */
#include "Tavelune/Projects/FreeFlowSlot.h"

#include "Tavelune/Stats/StatsTime.h"

#include <algorithm>

namespace Tavelune {

FreeFlowSlot FreeFlowSlot::make(const QList<std::optional<QUuid>> &order)
{
    const auto freeFlow = std::find(order.begin(), order.end(), std::nullopt);
    // Tested before the first case, so a row holding just the Free Flow entry gives last.
    if (freeFlow == order.end() || freeFlow + 1 == order.end())
        return last();
    if (freeFlow == order.begin())
        return first();
    return after(**(freeFlow - 1));
}

QString FreeFlowSlot::storedText() const
{
    switch (kind) {
    case Kind::after:
        return StatsTime::uuidText(anchor);
    case Kind::first:
        return QStringLiteral("first");
    case Kind::last:
        break;
    }
    return QStringLiteral("last");
}

FreeFlowSlot FreeFlowSlot::fromStoredText(const QString &text)
{
    if (text == u"first")
        return first();
    // Only the bare 36-character form counts; QUuid would also take braces.
    if (text.size() == 36) {
        const QUuid id = QUuid::fromString(text);
        // QUuid reads bad text as a null id, so null counts only when spelled out.
        if (!id.isNull() || text == u"00000000-0000-0000-0000-000000000000")
            return after(id);
    }
    return last();
}

} // namespace Tavelune
