#include "Platform/UserDefaults.h"

#include "Platform/AtomicFile.h"
#include "Platform/DispatchQueue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <cstdlib>
#include <map>
#include <mutex>

Q_LOGGING_CATEGORY(lcDefaults, "tavelune.defaults")

namespace Platform {

namespace {

constexpr auto writeDelay = std::chrono::milliseconds(500);
const QString dataTag = QStringLiteral("$data");
const QString dateTag = QStringLiteral("$date");

// Data and dates have no JSON form of their own: they are kept as one-entry
// objects so they come back with their type.
QJsonValue toStored(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        return QJsonObject { { dataTag, QString::fromLatin1(value.toByteArray().toBase64()) } };
    case QMetaType::QDateTime:
        return QJsonObject { { dateTag, value.toDateTime().toUTC().toString(Qt::ISODateWithMs) } };
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QJsonArray array;
        for (const auto &item : value.toList())
            array.append(toStored(item));
        return array;
    }
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const auto map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            object.insert(it.key(), toStored(it.value()));
        return object;
    }
    default:
        return QJsonValue::fromVariant(value);
    }
}

QVariant fromStored(const QJsonValue &value)
{
    if (value.isArray()) {
        QVariantList list;
        for (const auto &item : value.toArray())
            list.append(fromStored(item));
        return list;
    }
    if (value.isObject()) {
        const auto object = value.toObject();
        if (object.size() == 1 && object.contains(dataTag))
            return QByteArray::fromBase64(object.value(dataTag).toString().toLatin1());
        if (object.size() == 1 && object.contains(dateTag))
            return QDateTime::fromString(object.value(dateTag).toString(), Qt::ISODateWithMs);
        QVariantMap map;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            map.insert(it.key(), fromStored(it.value()));
        return map;
    }
    return value.toVariant();
}

QString asideName(const QString &path)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString candidate = path + QStringLiteral(".corrupt-") + stamp;
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = path + QStringLiteral(".corrupt-%1-%2").arg(stamp).arg(n);
    return candidate;
}

struct Registry
{
    std::mutex mutex;
    std::map<QString, UserDefaults *> suites;
};

Registry &registry()
{
    static auto *instance = new Registry;
    return *instance;
}

void flushAll()
{
    auto &reg = registry();
    std::lock_guard lock(reg.mutex);
    for (auto &[name, defaults] : reg.suites)
        defaults->synchronize();
}

} // namespace

struct UserDefaults::State
{
    std::mutex mutex;
    QVariantMap values;
    QString path;
    bool dirty = false;
    bool writeScheduled = false;
    std::shared_ptr<DispatchQueue> writer;
};

UserDefaults &UserDefaults::standard()
{
    return suite(QString());
}

UserDefaults &UserDefaults::suite(const QString &name)
{
    auto &reg = registry();
    std::lock_guard lock(reg.mutex);
    auto &slot = reg.suites[name];
    if (!slot) {
        if (reg.suites.size() == 1)
            std::atexit(flushAll);
        // Stores are never released: queued writes and the exit flush reach them.
        slot = new UserDefaults(name.isEmpty() ? QStringLiteral("defaults.json") : name + QStringLiteral(".json"));
    }
    return *slot;
}

UserDefaults::UserDefaults(const QString &fileName)
    : m_state(std::make_unique<State>())
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Tavelune");
    m_state->path = dir + QLatin1Char('/') + fileName;
    m_state->writer = DispatchQueue::makeSerial(QStringLiteral("Platform.UserDefaults"), QoS::utility);

    QFile file(m_state->path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    file.close();
    QJsonParseError error;
    const auto document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        const QString aside = asideName(m_state->path);
        qCWarning(lcDefaults) << "unreadable defaults file" << m_state->path << "moved aside to" << aside;
        QFile::rename(m_state->path, aside);
        return;
    }
    m_state->values = fromStored(document.object()).toMap();
}

UserDefaults::~UserDefaults() = default;

QString UserDefaults::filePath() const
{
    return m_state->path;
}

QVariant UserDefaults::object(const QString &key) const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->values.value(key);
}

void UserDefaults::set(const QString &key, const QVariant &value)
{
    std::lock_guard lock(m_state->mutex);
    if (value.isValid())
        m_state->values.insert(key, value);
    else if (!m_state->values.remove(key))
        return;
    m_state->dirty = true;
    if (m_state->writeScheduled)
        return;
    m_state->writeScheduled = true;
    m_state->writer->asyncAfter(writeDelay, [this] { synchronize(); });
}

void UserDefaults::removeObject(const QString &key)
{
    set(key, QVariant());
}

bool UserDefaults::contains(const QString &key) const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->values.contains(key);
}

QStringList UserDefaults::keys() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->values.keys();
}

std::optional<QString> UserDefaults::string(const QString &key) const
{
    const QVariant value = object(key);
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return value.toString();
    default:
        return std::nullopt;
    }
}

bool UserDefaults::boolValue(const QString &key) const
{
    const QVariant value = object(key);
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().toLower();
        return text == QLatin1String("true") || text == QLatin1String("yes") || text.toLongLong() != 0;
    }
    return value.toBool();
}

qint64 UserDefaults::integer(const QString &key) const
{
    const QVariant value = object(key);
    if (value.typeId() == QMetaType::Double)
        return qint64(value.toDouble());
    return value.toLongLong();
}

double UserDefaults::doubleValue(const QString &key) const
{
    return object(key).toDouble();
}

std::optional<QByteArray> UserDefaults::data(const QString &key) const
{
    const QVariant value = object(key);
    if (value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return value.toByteArray();
}

std::optional<QDateTime> UserDefaults::date(const QString &key) const
{
    const QVariant value = object(key);
    if (value.typeId() != QMetaType::QDateTime)
        return std::nullopt;
    return value.toDateTime();
}

std::optional<QVariantList> UserDefaults::array(const QString &key) const
{
    const QVariant value = object(key);
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    return value.toList();
}

std::optional<QVariantMap> UserDefaults::dictionary(const QString &key) const
{
    const QVariant value = object(key);
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value.toMap();
}

void UserDefaults::setString(const QString &key, const QString &value) { set(key, value); }
void UserDefaults::setBool(const QString &key, bool value) { set(key, value); }
void UserDefaults::setInteger(const QString &key, qint64 value) { set(key, value); }
void UserDefaults::setDouble(const QString &key, double value) { set(key, value); }
void UserDefaults::setData(const QString &key, const QByteArray &value) { set(key, value); }
void UserDefaults::setDate(const QString &key, const QDateTime &value) { set(key, value); }

bool UserDefaults::synchronize()
{
    QByteArray bytes;
    {
        std::lock_guard lock(m_state->mutex);
        m_state->writeScheduled = false;
        if (!m_state->dirty)
            return true;
        bytes = QJsonDocument(toStored(m_state->values).toObject()).toJson(QJsonDocument::Indented);
        m_state->dirty = false;
    }
    QDir().mkpath(QFileInfo(m_state->path).absolutePath());
    const auto written = AtomicFile::write(m_state->path, bytes);
    if (written)
        return true;
    qCWarning(lcDefaults) << "cannot write defaults file" << m_state->path << written.error().description();
    std::lock_guard lock(m_state->mutex);
    m_state->dirty = true;
    return false;
}

} // namespace Platform
