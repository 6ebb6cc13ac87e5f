#pragma once

#include <QString>

namespace Tavelune {

// The coarse text forms in which figures leave the program: no exact number,
// duration or share is ever sent.

// A duration in seconds as a band of minutes: "0", "<15", "15-30" ... "360+".
QString durationBucket(qint64 seconds);
// `part` as a share of `total`: "0", "<10", "10-20", "20-30", "30-50", "50+".
QString shareBucket(qint64 total, qint64 part);
// A count of sessions: "0" to "4", "5-6", "7-8", "9-12", "13+".
QString countBucket(qint64 count);
// A count of projects: "0" to "3", "4-5", "6-10", "11+".
QString projectCountBucket(qint64 count);
// A count of kinds or tracks: "0" to "3", "4+".
QString smallCountBucket(qint64 count);
// A session length in minutes: the number for the common lengths, else "other".
QString lengthLabel(qint64 minutes);
inline QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace Tavelune
