#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

namespace Tavelune {

// A project that sessions can be assigned to through their `projectId`.
struct StatsProject
{
    QUuid id;
    QString title;
    std::optional<QString> colorHex;
    std::optional<QDateTime> archivedAt;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<qint64> sortOrder;

    friend bool operator==(const StatsProject &a, const StatsProject &b);
};

size_t qHash(const StatsProject &project, size_t seed = 0);

} // namespace Tavelune
