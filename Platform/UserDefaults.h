#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

namespace Platform {

// A typed key-value store kept as one JSON file per suite in the XDG config
// folder (the standard store: "Tavelune/defaults.json"; a named suite:
// "Tavelune/<suite>.json"). Reads and writes are thread-safe and in memory;
// the file is replaced atomically shortly after a change, on synchronize() and
// at exit. Only a regular file of at most 128 MiB is read, never through a
// link; anything else at the path, and a file that does not parse, is moved
// aside and the store starts empty. A file that cannot be read at all is left
// as it is: the store then keeps its changes in memory and writes nothing.
class UserDefaults
{
public:
    static UserDefaults &standard();
    // The store of a named suite; one instance per name for the process.
    static UserDefaults &suite(const QString &name);

    ~UserDefaults();
    UserDefaults(const UserDefaults &) = delete;
    UserDefaults &operator=(const UserDefaults &) = delete;

    // Values are JSON-shaped: strings, bools, numbers, data (stored as Base64),
    // dates, arrays and dictionaries.
    QVariant object(const QString &key) const;
    void set(const QString &key, const QVariant &value);
    void removeObject(const QString &key);
    bool contains(const QString &key) const;
    QStringList keys() const;

    std::optional<QString> string(const QString &key) const;
    bool boolValue(const QString &key) const;
    qint64 integer(const QString &key) const;
    double doubleValue(const QString &key) const;
    std::optional<QByteArray> data(const QString &key) const;
    std::optional<QDateTime> date(const QString &key) const;
    std::optional<QVariantList> array(const QString &key) const;
    std::optional<QVariantMap> dictionary(const QString &key) const;

    void setString(const QString &key, const QString &value);
    void setBool(const QString &key, bool value);
    void setInteger(const QString &key, qint64 value);
    void setDouble(const QString &key, double value);
    void setData(const QString &key, const QByteArray &value);
    void setDate(const QString &key, const QDateTime &value);

    // Writes pending changes now; false when the file could not be written.
    bool synchronize();
    // synchronize() on every store made so far; also run when the process exits.
    static void synchronizeAll();

    // The file this store lives in.
    QString filePath() const;

private:
    explicit UserDefaults(const QString &fileName);
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace Platform
