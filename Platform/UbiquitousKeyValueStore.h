#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace Platform {

// A key-value store shared between machines through a folder that the user's
// own sync tool copies. Each machine writes only "<folder>/<deviceId>.json";
// the other machines' files are read by synchronize() and merged into reads:
// for a "cfg." key the entry with the greatest stamp "t" wins (none counts as
// 0), ties going to the greater device id, so every machine picks the same;
// "cfg.__schema" reads the largest value; allKeys() is the union of this
// machine's keys and the others' "cfg." keys; other keys are this machine's own. Writes and removals act on
// this machine's entries.
//
// Values are strings, byte arrays, integers, doubles, booleans and
// dictionaries of them. On disk bytes are {"$data": base64} and numbers JSON
// numbers; a whole number reads back as an integer.
//
// The folder counts only as the sync folder itself does (this user's, nobody
// else may write to it, links resolved, see UbiquityContainer::check): while
// it does not, nothing in it is read or written.
//
// Only regular files of at most 1 MiB named like "<upper-case UUID>.json" are
// read. A file that is too large or damaged is set aside: this machine's own
// is kept under a free ".corrupt" name and its entries start empty; another
// machine's is left unread for its writer. Thread-safe.
class UbiquitousKeyValueStore
{
public:
    using Log = std::function<void(const QString &line)>;

    static constexpr qint64 maxFileBytes = 1024 * 1024;

    UbiquitousKeyValueStore(QString folder, QString deviceId, Log log = {});
    ~UbiquitousKeyValueStore();
    UbiquitousKeyValueStore(const UbiquitousKeyValueStore &) = delete;
    UbiquitousKeyValueStore &operator=(const UbiquitousKeyValueStore &) = delete;

    // True for "<upper-case UUID>" (a device id), and with ".json" for its file.
    static bool isDeviceId(const QString &text);
    static bool isDeviceFileName(const QString &fileName);

    QVariant value(const QString &key) const;
    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);
    QStringList allKeys() const;

    std::optional<QString> string(const QString &key) const;
    void setString(const QString &value, const QString &key);
    std::optional<QVariantMap> dictionary(const QString &key) const;
    qint64 longLong(const QString &key) const;

    // Writes this machine's file (the folder made 0700 when missing), then
    // reads the others. False when the write failed; the entries stay unsaved.
    bool synchronize();

    QString filePath() const;
    const QString &deviceId() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace Platform
