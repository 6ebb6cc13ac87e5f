/*
 * Keeps settings in memory and saves them as typed JSON, one file per suite. suite() creates a
 * store on first request, and the constructor loads its file. Getters copy a value out under the
 * store's mutex and convert it afterwards; setters go through set(), which marks the store dirty
 * and schedules one delayed synchronize() on a serial queue. synchronize() takes a snapshot under
 * the lock and writes it without the lock, and synchronizeAll() repeats this for every store at
 * exit. The registry's mutex is taken before a store's, and that order has to stay.
 */
#include "Platform/UserDefaults.h"

#include "Platform/AtomicFile.h"
#include "Platform/DispatchQueue.h"
#include "Platform/RegularFileReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <unistd.h>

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
    // Lists and maps recurse, so bytes and dates nested inside them are tagged too. The bytes
    // "abc", for example, become {"$data": "YWJj"}.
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
        // Only an object with the tag as its sole entry counts as data, so a dictionary that has
        // other keys beside it stays a dictionary.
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

// Far above any real settings file, and above the largest stream library the
// player keeps here (10,000 entries with long titles come to about 60 MB); a
// larger file is neither read nor written.
constexpr qint64 maxFileBytes = qint64(128) << 20;

// The first try has no number and the second ends in "-2": defaults.json.corrupt-STAMP, then
// defaults.json.corrupt-STAMP-2.
QString asideName(const QString &path, const QString &stamp, int counter)
{
    return path + QStringLiteral(".corrupt-") + stamp
        + (counter ? QStringLiteral("-%1").arg(counter + 1) : QString());
}

// Gives whatever stands at the path, a link or pipe or folder as itself, a
// free name beside it and takes it off the path. Fails when that cannot be
// done, and then the entry stays as it is.
std::optional<QString> moveAside(const QString &path)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // The stamp counts whole seconds, so the counter separates files set aside within the same
    // second. Only EEXIST moves on to the next name; another error ends the search.
    for (int counter = 0; counter < 1000; ++counter) {
        const QString aside = asideName(path, stamp, counter);
        const auto kept = AtomicFile::keepUnderSecondName(path, aside, true);
        if (kept) {
            if (*kept)
                ::unlink(QFile::encodeName(path).constData());
            return aside;
        }
        if (kept.error().code != EEXIST)
            break;
    }
    return std::nullopt;
}

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The stores by suite name, the empty name being the standard one. Its mutex guards the map; each
// store guards its own values.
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

} // namespace

// What a store shares between its callers and its writer queue. The mutex guards the values and
// the flags; path and writer are set in the constructor and only read afterwards.
struct UserDefaults::State
{
    std::mutex mutex;
    QVariantMap values;
    QString path;
    bool dirty = false;
    bool writeScheduled = false;
    // The file could be neither read nor moved aside: nothing is written over it.
    bool unwritable = false;
    std::shared_ptr<DispatchQueue> writer;
};

UserDefaults &UserDefaults::standard()
{
    return suite(QString());
}

UserDefaults &UserDefaults::suite(const QString &name)
{
    auto &reg = registry();
    // Held while the store is built, so two threads asking for one name get the same instance and
    // the file is loaded once.
    std::lock_guard lock(reg.mutex);
    auto &slot = reg.suites[name];
    if (!slot) {
        // The lookup above has already added the new entry, so a size of 1 means the first store,
        // and the exit handler is registered once.
        if (reg.suites.size() == 1)
            std::atexit(synchronizeAll);
        // Stores are never released: queued writes and the exit flush reach them.
        slot = new UserDefaults(name.isEmpty() ? QStringLiteral("defaults.json") : name + QStringLiteral(".json"));
    }
    return *slot;
}

void UserDefaults::synchronizeAll()
{
    auto &reg = registry();
    std::lock_guard lock(reg.mutex);
    for (auto &[name, defaults] : reg.suites)
        defaults->synchronize();
}

UserDefaults::UserDefaults(const QString &fileName)
    : m_state(std::make_unique<State>())
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Tavelune");
    m_state->path = dir + QLatin1Char('/') + fileName;
    m_state->writer = DispatchQueue::makeSerial(QStringLiteral("Platform.UserDefaults"), QoS::utility);

    auto bytes = readRegularFile(m_state->path, maxFileBytes);
    // No file yet is the normal first start: the store is empty and may write.
    if (!bytes && bytes.error() == ENOENT)
        return;
    QString why;
    if (bytes) {
        QJsonParseError error;
        const auto document = QJsonDocument::fromJson(*bytes, &error);
        if (error.error == QJsonParseError::NoError && document.isObject()) {
            m_state->values = fromStored(document.object()).toMap();
            return;
        }
        why = QStringLiteral("not a settings document");
    } else if (isOddEntryError(bytes.error())) {
        why = bytes.error() == ELOOP ? QStringLiteral("a link")
            : bytes.error() == EFBIG ? QStringLiteral("larger than %1 bytes").arg(maxFileBytes)
                                     : QStringLiteral("not a regular file");
    } else {
        // Other errors say nothing about the content, so the file may be good and must not be
        // replaced; writing stays off for the life of this store.
        m_state->unwritable = true;
        qCWarning(lcDefaults).noquote() << QStringLiteral(
            "cannot read defaults file %1 (%2); it is left as it is and changes stay in memory")
                                               .arg(m_state->path, systemText(bytes.error()));
        return;
    }
    if (const auto aside = moveAside(m_state->path)) {
        qCWarning(lcDefaults).noquote() << QStringLiteral("unusable defaults file %1 (%2) moved aside to %3")
                                               .arg(m_state->path, why, *aside);
        return;
    }
    m_state->unwritable = true;
    qCWarning(lcDefaults).noquote() << QStringLiteral("unusable defaults file %1 (%2) cannot be moved aside; "
                                                      "it is left as it is and changes stay in memory")
                                           .arg(m_state->path, why);
}

UserDefaults::~UserDefaults() = default;

QString UserDefaults::filePath() const
{
    return m_state->path;
}

// A missing key gives an invalid QVariant. The copy is made under the lock, and the typed getters
// convert it after the lock is released.
QVariant UserDefaults::object(const QString &key) const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->values.value(key);
}

void UserDefaults::set(const QString &key, const QVariant &value)
{
    std::lock_guard lock(m_state->mutex);
    // An invalid value means removal. Removing a key that is not there changes nothing, so it
    // returns before a write is scheduled.
    if (value.isValid())
        m_state->values.insert(key, value);
    else if (!m_state->values.remove(key))
        return;
    m_state->dirty = true;
    // The delay runs from the first change and is not restarted: changes at 0, 100 and 400 ms
    // share one write at about 500 ms.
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

// Booleans and numbers come back as text, such as "true" or "42"; data, dates, lists, dictionaries
// and a missing key give none.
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
    // Text has its own rule because QVariant::toBool() would take "no" for true. Here "YES",
    // "true" and "2" are true, while "no", "0" and "1.5" are false, the last because it is not a
    // whole number.
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().toLower();
        return text == QLatin1String("true") || text == QLatin1String("yes") || text.toLongLong() != 0;
    }
    return value.toBool();
}

qint64 UserDefaults::integer(const QString &key) const
{
    const QVariant value = object(key);
    if (value.typeId() == QMetaType::Double) {
        // Every stored number reads back as a double; one that is no number or
        // lies outside the range of qint64 (2^63 itself included) is no integer.
        const double number = value.toDouble();
        // 2^63 as a double. The largest qint64, 2^63 - 1, has no exact double and would round up
        // to this value, so the upper bound has to be exclusive, while -2^63 itself fits. A stored
        // 3.9 gives 3.
        constexpr double limit = 9223372036854775808.0;
        return std::isfinite(number) && number >= -limit && number < limit ? qint64(number) : 0;
    }
    return value.toLongLong();
}

double UserDefaults::doubleValue(const QString &key) const
{
    const double number = object(key).toDouble();
    return std::isfinite(number) ? number : 0;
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
    // A stored date text that does not parse is no date.
    if (value.typeId() != QMetaType::QDateTime || !value.toDateTime().isValid())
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

// An empty string or byte array still makes a valid QVariant, so these setters store it and do not
// remove the key. Removal takes removeObject() or set() with an invalid QVariant.
void UserDefaults::setString(const QString &key, const QString &value) { set(key, value); }
void UserDefaults::setBool(const QString &key, bool value) { set(key, value); }
void UserDefaults::setInteger(const QString &key, qint64 value) { set(key, value); }
void UserDefaults::setDouble(const QString &key, double value) { set(key, value); }
void UserDefaults::setData(const QString &key, const QByteArray &value) { set(key, value); }
void UserDefaults::setDate(const QString &key, const QDateTime &value) { set(key, value); }

// Runs on the caller's thread, on the writer queue or at exit. Returns true when nothing was
// pending, and on failure leaves the store dirty so that a later call tries again.
bool UserDefaults::synchronize()
{
    QByteArray bytes;
    {
        std::lock_guard lock(m_state->mutex);
        // Cleared before the early returns, or later changes would find a write still scheduled
        // and never queue one.
        m_state->writeScheduled = false;
        if (!m_state->dirty)
            return true;
        if (m_state->unwritable)
            return false;
        // Built under the lock so the file shows one consistent state; the slow disk write follows
        // after it.
        bytes = QJsonDocument(toStored(m_state->values).toObject()).toJson(QJsonDocument::Indented);
        // Cleared before the write, so a change made while it runs marks the store again and is
        // not lost.
        m_state->dirty = false;
    }
    if (bytes.size() > maxFileBytes) {
        // Written, it would be moved aside at the next launch.
        qCWarning(lcDefaults).noquote()
            << QStringLiteral("defaults file %1 would be %2 bytes, more than it may be; not written")
                   .arg(m_state->path)
                   .arg(bytes.size());
        std::lock_guard lock(m_state->mutex);
        m_state->dirty = true;
        return false;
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
