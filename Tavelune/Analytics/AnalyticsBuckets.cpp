/*
 * Turns exact figures into the few fixed texts that analytics events carry. Each function tests
 * its upper limits in rising order and returns at the first that fits, so a value equal to a limit
 * falls into the next band, and the order of the tests matters. Zero and negative figures give
 * "0", except in `lengthLabel`, which knows only its listed lengths.
 */
#include "Tavelune/Analytics/AnalyticsBuckets.h"

#include <QSet>

namespace Tavelune {

using namespace Qt::StringLiterals;

// The limits are seconds and the labels minutes: 899 gives "<15" and 900 gives "15-30".
QString durationBucket(qint64 seconds)
{
    if (seconds <= 0)
        return u"0"_s;
    if (seconds < 900)
        return u"<15"_s;
    if (seconds < 1800)
        return u"15-30"_s;
    if (seconds < 3600)
        return u"30-60"_s;
    if (seconds < 7200)
        return u"60-120"_s;
    if (seconds < 10800)
        return u"120-180"_s;
    if (seconds < 14400)
        return u"180-240"_s;
    if (seconds < 21600)
        return u"240-360"_s;
    return u"360+"_s;
}

QString shareBucket(qint64 total, qint64 part)
{
    // Tested before the total, so nothing out of nothing is "0". A part without a total counts as
    // the largest share, which also avoids a division by zero.
    if (part <= 0)
        return u"0"_s;
    if (total <= 0)
        return u"50+"_s;
    // The part may exceed the total: 300 of 1500 is 20 percent and gives "20-30", while 1500 of
    // 300 gives "50+".
    const double percent = double(part) / double(total) * 100.0;
    if (percent < 10)
        return u"<10"_s;
    if (percent < 20)
        return u"10-20"_s;
    if (percent < 30)
        return u"20-30"_s;
    if (percent < 50)
        return u"30-50"_s;
    return u"50+"_s;
}

QString countBucket(qint64 count)
{
    if (count <= 0)
        return u"0"_s;
    if (count <= 4)
        return QString::number(count);
    if (count <= 6)
        return u"5-6"_s;
    if (count <= 8)
        return u"7-8"_s;
    if (count <= 12)
        return u"9-12"_s;
    return u"13+"_s;
}

QString projectCountBucket(qint64 count)
{
    if (count <= 0)
        return u"0"_s;
    if (count <= 3)
        return QString::number(count);
    if (count <= 5)
        return u"4-5"_s;
    if (count <= 10)
        return u"6-10"_s;
    return u"11+"_s;
}

QString smallCountBucket(qint64 count)
{
    if (count <= 0)
        return u"0"_s;
    if (count <= 3)
        return QString::number(count);
    return u"4+"_s;
}

QString lengthLabel(qint64 minutes)
{
    static const QSet<qint64> common { 5, 10, 15, 20, 25, 30, 45, 50, 60, 90 };
    return common.contains(minutes) ? QString::number(minutes) : u"other"_s;
}

} // namespace Tavelune
