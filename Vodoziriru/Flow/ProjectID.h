#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <QHashFunctions>
#include <QJsonValue>
#include <QString>
#include <QUrl>

#include <memory>

namespace Vodoziriru::Flow {

class Pool;
template <class ID> class Storage;

// The name of a project by a path; it leads to the project's one storage in a
// process-wide registry. One trailing "/" is dropped from the path.
struct ProjectID
{
    QString path;

    explicit ProjectID(QString path = QString());
    static ProjectID fromUrl(const QUrl &url);

    QUrl url() const;
    // The project's storage, made on first use and kept for the whole process.
    std::shared_ptr<Storage<ProjectID>> storage() const;
    std::shared_ptr<Pool> pool() const;
    void send(const Error &error) const;

    bool operator==(const ProjectID &other) const { return path == other.path; }
};

QJsonValue toJson(const ProjectID &value);
Result<void> fromJson(const QJsonValue &json, ProjectID &out);

} // namespace Vodoziriru::Flow

template <> struct std::hash<Vodoziriru::Flow::ProjectID>
{
    size_t operator()(const Vodoziriru::Flow::ProjectID &p) const noexcept { return qHash(p.path); }
};
