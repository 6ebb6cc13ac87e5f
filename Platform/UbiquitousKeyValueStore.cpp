#include "Platform/UbiquitousKeyValueStore.h"

#include "Platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <mutex>

namespace Platform {

struct UbiquitousKeyValueStore::State
{
    QString filePath;
    mutable std::mutex lock;
    QJsonObject values;
};

UbiquitousKeyValueStore::UbiquitousKeyValueStore(QString filePath)
    : m_state(std::make_unique<State>())
{
    m_state->filePath = std::move(filePath);
    QFile file(m_state->filePath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    if (error.error == QJsonParseError::NoError && doc.isObject()) {
        m_state->values = doc.object();
        return;
    }
    QFile::rename(m_state->filePath, m_state->filePath + QStringLiteral(".corrupt"));
}

UbiquitousKeyValueStore::~UbiquitousKeyValueStore() = default;

UbiquitousKeyValueStore &UbiquitousKeyValueStore::defaultStore()
{
    static auto *store
        = new UbiquitousKeyValueStore(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QStringLiteral("/Tavelune/UbiquitousKeyValueStore.json"));
    return *store;
}

std::optional<QString> UbiquitousKeyValueStore::string(const QString &key) const
{
    std::lock_guard guard(m_state->lock);
    const auto it = m_state->values.constFind(key);
    if (it == m_state->values.constEnd() || !it->isString())
        return std::nullopt;
    return it->toString();
}

void UbiquitousKeyValueStore::setString(const QString &value, const QString &key)
{
    std::lock_guard guard(m_state->lock);
    m_state->values.insert(key, value);
}

bool UbiquitousKeyValueStore::synchronize()
{
    QByteArray bytes;
    {
        std::lock_guard guard(m_state->lock);
        bytes = QJsonDocument(m_state->values).toJson(QJsonDocument::Indented);
    }
    QDir().mkpath(QFileInfo(m_state->filePath).absolutePath());
    return AtomicFile::write(m_state->filePath, bytes).has_value();
}

QString UbiquitousKeyValueStore::filePath() const
{
    return m_state->filePath;
}

} // namespace Platform
