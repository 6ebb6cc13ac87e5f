/*
 * Splits version strings at the dots into integers and compares them place by place, where the
 * first difference decides.
 */
#include "Tavelune/WhatsNew/VersionCompare.h"

#include <QList>
#include <QStringList>

namespace Tavelune {
namespace {

QList<qint64> numbers(const QString &version)
{
    QList<qint64> list;
    for (const QString &piece : version.split(u'.', Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 n = piece.toLongLong(&ok);
        // A dropped piece moves the later ones forward: "1.x.3" gives 1, 3.
        if (ok)
            list << n;
    }
    return list;
}

} // namespace

int compareVersions(const QString &a, const QString &b)
{
    const QList<qint64> left = numbers(a), right = numbers(b);
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        // value() gives 0 past the end of the shorter list, so "1.5" meets "1.5.0" as 1-1, 5-5,
        // 0-0.
        const qint64 l = left.value(i), r = right.value(i);
        if (l != r)
            return l > r ? 1 : -1;
    }
    return 0;
}

} // namespace Tavelune
