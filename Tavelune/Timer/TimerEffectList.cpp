/*
 * Joins the texts of the single effects in list order inside square brackets; an empty list reads
 * "[]".
 */
#include "Tavelune/Timer/TimerEffectList.h"

#include <QStringList>

namespace Tavelune {

using namespace Qt::StringLiterals;

QString describe(const TimerEffectList &effects)
{
    QStringList parts;
    for (const TimerEffect &e : effects)
        parts.append(describe(e));
    return u'[' + parts.join(u", "_s) + u']';
}

} // namespace Tavelune
