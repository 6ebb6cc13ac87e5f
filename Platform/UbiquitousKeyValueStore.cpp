/*
 * Keeps one JSON file per device in a shared folder. Setters change only this device's object in
 * memory; synchronize() writes it out and then reads the other devices' files. Lookups go through
 * State::merged(), which for "cfg." keys picks the highest-ranked entry among the devices and for
 * other keys sees only this device's own. The constructor loads the own file alone, so entries of
 * other devices appear after the first successful folder check in synchronize().
 */
#include "Platform/UbiquitousKeyValueStore.h"

#include "Platform/AtomicFile.h"
#include "Platform/RegularFileReader.h"
#include "Platform/UbiquityContainer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <sys/stat.h>

namespace Platform {

namespace {

const QString kvCfgPrefix = QStringLiteral("cfg.");
const QString kvSchemaKey = QStringLiteral("cfg.__schema");
const QString kvDataKey = QStringLiteral("$data");

// JSON has no byte type, so bytes are wrapped as an object with the single key "$data" holding
// base64 text; kvDecode() undoes this. Maps are encoded recursively, and a type without a case is
// kept as its string form and comes back as a string.
QJsonValue kvEncode(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        return QJsonObject { { kvDataKey, QString::fromLatin1(value.toByteArray().toBase64()) } };
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            object.insert(it.key(), kvEncode(it.value()));
        return object;
    }
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    default:
        return value.toString();
    }
}

QVariant kvDecode(const QJsonValue &json)
{
    switch (json.type()) {
    case QJsonValue::Object: {
        const QJsonObject object = json.toObject();
        // Only an object whose sole member is "$data" with a string is taken for bytes; with a
        // second key beside it, it stays a map.
        if (object.size() == 1 && object.begin().key() == kvDataKey && object.begin()->isString())
            return QByteArray::fromBase64(object.begin()->toString().toLatin1());
        QVariantMap map;
        for (auto it = object.begin(); it != object.end(); ++it)
            map.insert(it.key(), kvDecode(*it));
        return map;
    }
    case QJsonValue::Double: {
        const double d = json.toDouble();
        // JSON does not tell integers from doubles, so a whole number becomes a qint64: 3.0 gives
        // 3, while 3.5 stays a double. The bound is 2^53, below which a double holds every integer
        // exactly and the conversion loses nothing.
        if (std::trunc(d) == d && std::fabs(d) < 9007199254740992.0)
            return qint64(d);
        return d;
    }
    case QJsonValue::Bool:
        return json.toBool();
    case QJsonValue::String:
        return json.toString();
    default:
        // Null and undefined become an invalid QVariant, which is what value() returns for a key
        // that no entry was found for.
        return {};
    }
}

// An entry { "t": 12 } ranks 12. One that is no object, or has no numeric "t", ranks 0 and so
// loses to any positive stamp.
double kvStamp(const QJsonValue &entry)
{
    const QJsonValue t = entry.toObject().value(QStringLiteral("t"));
    return t.isDouble() ? t.toDouble() : 0;
}

} // namespace

struct UbiquitousKeyValueStore::State
{
    // Recursive because synchronize() calls the log function with the lock held; a log function
    // that reads the store on the same thread then gets through instead of deadlocking.
    mutable std::recursive_mutex lock;
    QString folder;
    QString deviceId;
    Log log;
    QJsonObject own;
    std::map<QString, QJsonObject> others; // by device id
    std::map<QString, QString> refusedOthers; // file name -> what was logged
    QString refusedFolder; // why the folder was last refused, as logged

    QString ownPath() const { return ownPathIn(folder); }
    QString ownPathIn(const QString &in) const
    {
        return in + QLatin1Char('/') + deviceId + QStringLiteral(".json");
    }
    void note(const QString &line) const
    {
        if (log)
            log(line);
    }
    std::optional<QJsonObject> readFile(const QString &path, QString &problem) const;
    // The folder, links resolved, when it stands and passes the sync folder's
    // own check; a refusal is logged once per reason.
    std::optional<QString> usableFolder();
    void readOwn();
    void readOthers(const QString &in);
    void setAside(const QString &path);
    // The entry reads return for a key, and which device holds it.
    QJsonValue merged(const QString &key) const;
};

std::optional<QJsonObject> UbiquitousKeyValueStore::State::readFile(
    const QString &path, QString &problem) const
{
    const auto bytes = readRegularFile(path, maxFileBytes);
    if (!bytes) {
        // A missing file is an empty store and not a problem, so a first start is not logged as
        // damage and nothing is set aside.
        if (bytes.error() == ENOENT)
            return QJsonObject();
        problem = bytes.error() == EFBIG ? QStringLiteral("больше 1 МиБ")
                                         : QString::fromLocal8Bit(strerror(bytes.error()));
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(*bytes, &error);
    // Valid JSON that is not an object, such as an array, is refused as well, and so is an empty
    // file.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        problem = QStringLiteral("повреждён");
        return std::nullopt;
    }
    return doc.object();
}

void UbiquitousKeyValueStore::State::setAside(const QString &path)
{
    QString kept = path + QStringLiteral(".corrupt");
    // Tries the path with ".corrupt", then ".corrupt-2", ".corrupt-3" and so on. Only EEXIST moves
    // on to the next name; success or any other error is logged and ends the search. After 998
    // names it gives up without a note.
    for (int n = 2; n < 1000; ++n) {
        const auto result = AtomicFile::keepUnderSecondName(path, kept, true);
        if (result || result.error().code != EEXIST) {
            note(result ? QStringLiteral("kvs: %1 set aside as %2").arg(path, kept)
                        : QStringLiteral("kvs: %1 could not be set aside: %2")
                              .arg(path, result.error().description()));
            return;
        }
        kept = path + QStringLiteral(".corrupt-%1").arg(n);
    }
}

std::optional<QString> UbiquitousKeyValueStore::State::usableFolder()
{
    const UbiquityContainer::Check checked = UbiquityContainer::check(folder);
    // A passed check empties refusedFolder, so the same reason is logged again if the folder is
    // refused anew later.
    if (checked.rejection != refusedFolder) {
        refusedFolder = checked.rejection;
        if (!refusedFolder.isEmpty())
            note(QStringLiteral("kvs: folder refused: %1").arg(refusedFolder));
    }
    return checked.folder;
}

void UbiquitousKeyValueStore::State::readOwn()
{
    // Emptied first, so a refused folder or an unreadable file leaves the store empty rather than
    // half loaded.
    own = QJsonObject();
    const std::optional<QString> in = usableFolder();
    if (!in)
        return;
    QString problem;
    const QString path = ownPathIn(*in);
    if (auto object = readFile(path, problem)) {
        own = *object;
        return;
    }
    note(QStringLiteral("kvs: own file %1 unreadable (%2)").arg(path, problem));
    // The unreadable file gets a second name now because the next synchronize() writes to this
    // same path.
    setAside(path);
}

void UbiquitousKeyValueStore::State::readOthers(const QString &in)
{
    // Rebuilt from nothing on each pass, so the entries of a device whose file has gone disappear
    // with it.
    others.clear();
    // QDir::System also lists pipes, sockets and dangling links; those with a device's file name
    // are then refused by readRegularFile() and logged instead of being passed over.
    const QStringList names = QDir(in).entryList(QDir::Files | QDir::Hidden | QDir::System);
    std::map<QString, QString> refused;
    for (const QString &name : names) {
        if (!isDeviceFileName(name))
            continue;
        const QString device = name.chopped(5);
        // The object in memory is the authority for this device, so its own file is not read back
        // here.
        if (device == deviceId)
            continue;
        QString problem;
        if (auto object = readFile(in + QLatin1Char('/') + name, problem)) {
            others[device] = *object;
            continue;
        }
        refused[name] = problem;
        const auto before = refusedOthers.find(name);
        if (before == refusedOthers.end() || before->second != problem)
            note(QStringLiteral("kvs: %1 left unread (%2)").arg(name, problem));
    }
    // Only the refusals of this pass are kept, so a file that was readable in between is logged
    // again when it next fails.
    refusedOthers = std::move(refused);
}

QJsonValue UbiquitousKeyValueStore::State::merged(const QString &key) const
{
    if (!key.startsWith(kvCfgPrefix))
        return own.value(key);
    // Walks devices in ascending order, this machine's included, so that on
    // equal stamps the greater device id is the one kept.
    std::map<QString, const QJsonObject *> all;
    all[deviceId] = &own;
    for (const auto &[device, object] : others)
        all[device] = &object;
    // Stays undefined when no device has the key, which tells a missing entry from one that ranks
    // 0.
    QJsonValue best = QJsonValue::Undefined;
    double bestRank = 0;
    for (const auto &[device, object] : all) {
        const auto it = object->constFind(key);
        if (it == object->constEnd())
            continue;
        // The schema entry is a bare number that serves as its own rank, so schema 3 wins over
        // schema 2 whichever device wrote it.
        const double rank = key == kvSchemaKey ? (it->isDouble() ? it->toDouble() : 0) : kvStamp(*it);
        // The first entry found is taken even with a negative rank. With stamps 5, 7 and 7 in
        // device order, the second replaces the first and the third replaces the second.
        if (best.isUndefined() || rank >= bestRank) {
            best = *it;
            bestRank = rank;
        }
    }
    return best;
}

UbiquitousKeyValueStore::UbiquitousKeyValueStore(QString folder, QString deviceId, Log log)
    : m_state(std::make_unique<State>())
{
    m_state->folder = QDir::cleanPath(folder);
    m_state->deviceId = std::move(deviceId);
    m_state->log = std::move(log);
    // Comes last because readOwn() needs the folder and device id to build the path, and the log
    // function to report a refusal.
    m_state->readOwn();
}

UbiquitousKeyValueStore::~UbiquitousKeyValueStore() = default;

bool UbiquitousKeyValueStore::isDeviceId(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    return pattern.match(text).hasMatch();
}

bool UbiquitousKeyValueStore::isDeviceFileName(const QString &fileName)
{
    // The five characters of ".json" are cut before the id is matched, so a copy named with " (1)"
    // before the suffix is no device file, nor is one with a lower-case id.
    return fileName.endsWith(QStringLiteral(".json")) && isDeviceId(fileName.chopped(5));
}

QVariant UbiquitousKeyValueStore::value(const QString &key) const
{
    std::lock_guard guard(m_state->lock);
    return kvDecode(m_state->merged(key));
}

// The value is stored as given, without a stamp. For a "cfg." key the "t" member has to be in the
// map already, or the entry ranks 0 in merged(); the schema key is ranked by its number instead.
void UbiquitousKeyValueStore::setValue(const QString &key, const QVariant &value)
{
    std::lock_guard guard(m_state->lock);
    m_state->own.insert(key, kvEncode(value));
}

// Removes only this device's entry, so a "cfg." key that another device also holds can still be
// read afterwards.
void UbiquitousKeyValueStore::remove(const QString &key)
{
    std::lock_guard guard(m_state->lock);
    m_state->own.remove(key);
}

QStringList UbiquitousKeyValueStore::allKeys() const
{
    std::lock_guard guard(m_state->lock);
    QStringList keys = m_state->own.keys();
    for (const auto &[device, object] : m_state->others) {
        for (const QString &key : object.keys()) {
            // Keys of other devices count only with the "cfg." prefix, matching what merged()
            // would find for them. The last test keeps a key held by two other devices from being
            // listed twice.
            if (key.startsWith(kvCfgPrefix) && !m_state->own.contains(key) && !keys.contains(key))
                keys.append(key);
        }
    }
    return keys;
}

std::optional<QString> UbiquitousKeyValueStore::string(const QString &key) const
{
    std::lock_guard guard(m_state->lock);
    const QJsonValue v = m_state->merged(key);
    // Tests the JSON type without converting, so a number under this key gives no value rather
    // than its digits as text.
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

void UbiquitousKeyValueStore::setString(const QString &value, const QString &key)
{
    std::lock_guard guard(m_state->lock);
    m_state->own.insert(key, value);
}

std::optional<QVariantMap> UbiquitousKeyValueStore::dictionary(const QString &key) const
{
    const QVariant v = value(key);
    // Wrapped bytes are a JSON object too, but kvDecode() has already made them a QByteArray, so
    // they give no value here.
    if (v.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return v.toMap();
}

// Gives 0 for a missing key and for whatever kvDecode() did not turn into a qint64, such as 2.5 or
// a string.
qint64 UbiquitousKeyValueStore::longLong(const QString &key) const
{
    const QVariant v = value(key);
    return v.typeId() == QMetaType::LongLong ? v.toLongLong() : 0;
}

bool UbiquitousKeyValueStore::synchronize()
{
    std::lock_guard guard(m_state->lock);
    const QByteArray folderName = QFile::encodeName(m_state->folder);
    // exists() follows links and is false for a dangling one, so the link test leaves such a path
    // to usableFolder() instead of trying to make a folder there. The 0700 mode is set only on a
    // folder made just now; an existing one keeps its mode.
    if (!QFileInfo::exists(m_state->folder) && !QFileInfo(m_state->folder).isSymLink()) {
        if (!QDir().mkpath(m_state->folder) || ::chmod(folderName.constData(), 0700) != 0) {
            m_state->note(QStringLiteral("kvs: folder %1 could not be made").arg(m_state->folder));
            return false;
        }
    }
    // Nothing is written into, or read from, a folder another user could change.
    const std::optional<QString> in = m_state->usableFolder();
    if (!in) {
        // Entries from an earlier pass are dropped, so lookups fall back to this device's own
        // while the folder is refused.
        m_state->others.clear();
        return false;
    }
    // The path that passed the check is used from here on, with links resolved, and not the
    // configured one.
    const auto written = AtomicFile::write(
        m_state->ownPathIn(*in), QJsonDocument(m_state->own).toJson(QJsonDocument::Compact));
    if (!written)
        m_state->note(QStringLiteral("kvs: write failed: %1").arg(written.error().description()));
    // Read even after a failed write, so changes from other devices still arrive; the result
    // speaks for the write alone.
    m_state->readOthers(*in);
    return written.has_value();
}

// Needs no lock, since folder and device id stay as the constructor set them. The path is built
// from the configured folder, so it can differ in spelling from the resolved one that
// synchronize() writes to.
QString UbiquitousKeyValueStore::filePath() const
{
    return m_state->ownPath();
}

const QString &UbiquitousKeyValueStore::deviceId() const
{
    return m_state->deviceId;
}

} // namespace Platform
