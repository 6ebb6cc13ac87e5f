#pragma once

// A small stream list and the owner of a playlist's binding, for the playlist's tests.

#include "LoFiPlayerKit/Stream.h"
#include "Vodoziriru/Flow/Binding.h"

#include <QString>
#include <QTimeZone>
#include <QUuid>

#include <vector>

namespace PlaylistTest {

inline QUuid idOf(QChar name)
{
    return QUuid::fromString(
        QStringLiteral("00000000-0000-0000-0000-0000000000%1").arg(name.unicode(), 2, 16));
}

// Valid 11-character ids, one per letter.
inline QString videoIdOf(QChar name)
{
    return QStringLiteral("vid%1_000000").arg(name).left(11);
}

inline std::vector<LoFiPlayerKit::Stream> streamsOf(const QString &names, const QString &pinned = {})
{
    std::vector<LoFiPlayerKit::Stream> list;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QChar name = names[i];
        list.push_back(
            LoFiPlayerKit::Stream { idOf(name), QString(name), videoIdOf(name), pinned.contains(name),
                qint64(i), QDateTime::fromSecsSinceEpoch(1700000000 + i, QTimeZone::utc()) });
    }
    return list;
}

inline QString namesOf(const std::vector<LoFiPlayerKit::Stream> &list)
{
    QString names;
    for (const LoFiPlayerKit::Stream &stream : list)
        names += stream.title;
    return names;
}

// Owns the list; counts writes and change reports.
struct ListOwner
{
    std::vector<LoFiPlayerKit::Stream> streams;
    int writes = 0;
    int reports = 0;

    Vodoziriru::Flow::Binding<std::vector<LoFiPlayerKit::Stream>> binding()
    {
        return { [this] { return streams; },
            [this](const std::vector<LoFiPlayerKit::Stream> &s) {
                streams = s;
                ++writes;
            } };
    }
};

} // namespace PlaylistTest
