#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

namespace Tavelune {

// Helpers for the time stamps and identifiers of the statistics records. Time
// stamps are UTC QDateTime values with millisecond precision; on disk they are
// whole seconds.
namespace StatsTime {

// Seconds since 1970 rounded toward the earlier second (also before 1970).
inline qint64 wholeSecond(const QDateTime &time)
{
    const qint64 ms = time.toMSecsSinceEpoch();
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

inline QDateTime fromWholeSeconds(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

// The time without its fraction of a second.
inline QDateTime truncatedToSecond(const QDateTime &time)
{
    return fromWholeSeconds(wholeSecond(time));
}

// The earliest representable moment, standing for "never".
inline QDateTime distantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
}

// An edit stamp that is always strictly newer than `previous`: the later of now
// and previous + 1 s.
inline QDateTime bumped(const QDateTime &previous, const QDateTime &now)
{
    const QDateTime next = previous.addSecs(1);
    return next >= now ? next : now;
}

// The identifier's 36-character upper-case text.
inline QString uuidText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// Order of the identifiers' upper-case texts compared by code point. The
// hyphens stand at the same places in every text, so this is the order of the
// sixteen bytes.
inline bool uuidTextLess(const QUuid &a, const QUuid &b)
{
    if (a.data1 != b.data1)
        return a.data1 < b.data1;
    if (a.data2 != b.data2)
        return a.data2 < b.data2;
    if (a.data3 != b.data3)
        return a.data3 < b.data3;
    for (int i = 0; i < 8; ++i)
        if (a.data4[i] != b.data4[i])
            return a.data4[i] < b.data4[i];
    return false;
}

// Texts equal by Unicode canonical equivalence.
inline bool canonicallyEqual(const QString &a, const QString &b)
{
    return a == b || a.normalized(QString::NormalizationForm_D) == b.normalized(QString::NormalizationForm_D);
}

// A hash that agrees with canonicallyEqual.
inline size_t canonicalHash(const QString &text, size_t seed = 0)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return qHash(text.normalized(QString::NormalizationForm_D), seed);
    return qHash(text, seed);
}

} // namespace StatsTime
} // namespace Tavelune
