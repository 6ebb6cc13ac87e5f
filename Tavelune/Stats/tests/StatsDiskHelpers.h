#pragma once

#include "StatsFixtures.h"

#include "Platform/DispatchQueue.h"
#include "Tavelune/Stats/StatsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Reading and writing the store's files behind its back, for the store's tests.
namespace StatsDiskHelpers {

inline QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

inline void drain(Tavelune::StatsStore &store)
{
    QVERIFY(store.io()->sync([] {}).has_value());
}

// A database of `count` sessions numbered from `first`, one second apart.
inline Tavelune::StatsFile fileWith(int count, int first = 1)
{
    Tavelune::StatsFile f;
    for (int i = 0; i < count; ++i)
        f.sessions.push_back(StatsFixtures::session(first + i, "2024-03-05T08:00:00Z"));
    for (qsizetype i = 0; i < qsizetype(f.sessions.size()); ++i)
        f.sessions[i].startedAt = f.sessions[i].startedAt.addSecs(i);
    return f.merged({});
}

// The sessions list of `file` as the store writes it, to build odd texts around.
inline QByteArray sessionsArray(const Tavelune::StatsFile &file)
{
    return QJsonDocument(QJsonDocument::fromJson(*file.encode()).object().value("sessions").toArray())
        .toJson();
}

} // namespace StatsDiskHelpers
