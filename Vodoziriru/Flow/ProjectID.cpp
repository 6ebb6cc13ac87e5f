/*
 * Turns a path into the key of a process-wide registry of storages, and converts that key to and
 * from file URLs and JSON. pool() and send() both go through storage(), so calling either can be
 * what first creates the project's queue, pool and storage.
 */
#include "Vodoziriru/Flow/ProjectID.h"

#include "Vodoziriru/Extensions/JsonCoding.h"
#include "Vodoziriru/Extensions/KeyedDecoder.h"
#include "Vodoziriru/Extensions/KeyedEncoder.h"
#include "Vodoziriru/Flow/SafeDictionary.h"
#include "Vodoziriru/Flow/Storage.h"

namespace Vodoziriru::Flow {

static QString normalized(QString path)
{
    // Only one slash goes: "/a/b/" becomes "/a/b", "/a//" becomes "/a/", and "/" becomes an empty
    // path.
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

ProjectID::ProjectID(QString path)
    : path(normalized(std::move(path)))
{ }

ProjectID ProjectID::fromUrl(const QUrl &url)
{
    // toLocalFile() returns an empty string for a URL that is not a local file, so such a URL
    // gives an empty path.
    return ProjectID(url.toLocalFile());
}

QUrl ProjectID::url() const
{
    return QUrl::fromLocalFile(path);
}

std::shared_ptr<Storage<ProjectID>> ProjectID::storage() const
{
    // Never destroyed: the storages and what they cache live for the process.
    static auto *registry
        = new SafeDictionary<ProjectID, std::shared_ptr<Storage<ProjectID>>>([](const ProjectID &id) {
              const auto queue = Platform::DispatchQueue::makeSerial(
                  QStringLiteral("Flow.ProjectID.") + id.url().toLocalFile());
              return std::make_shared<Storage<ProjectID>>(id, Pool::create(queue));
          });
    return (*registry)[*this];
}

std::shared_ptr<Pool> ProjectID::pool() const
{
    return storage()->pool();
}

void ProjectID::send(const Error &error) const
{
    pool()->errorPool()->append(error);
}

QJsonValue toJson(const ProjectID &value)
{
    KeyedEncoder encoder;
    encoder.encode(u"path", value.path);
    return std::move(encoder).object();
}

Result<void> fromJson(const QJsonValue &json, ProjectID &out)
{
    auto decoder = keyedDecoder(json);
    if (!decoder)
        return std::unexpected(decoder.error());
    QString path;
    if (auto r = decoder->decode(u"path", path); !r)
        return r;
    // Going through the constructor trims the slash here too, so decoded and constructed
    // identifiers compare and hash alike. On failure, out keeps its old value.
    out = ProjectID(path);
    return {};
}

} // namespace Vodoziriru::Flow
