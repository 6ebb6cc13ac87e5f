#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace Platform {

// A key-value store of strings shared through a sync folder: one JSON file,
// read when the store is made and replaced atomically by synchronize(). The
// default store lives in the XDG data folder ("Tavelune/UbiquitousKeyValueStore.json");
// a file that cannot be parsed is moved aside and the store starts empty.
class UbiquitousKeyValueStore
{
public:
    explicit UbiquitousKeyValueStore(QString filePath);
    ~UbiquitousKeyValueStore();
    UbiquitousKeyValueStore(const UbiquitousKeyValueStore &) = delete;
    UbiquitousKeyValueStore &operator=(const UbiquitousKeyValueStore &) = delete;

    static UbiquitousKeyValueStore &defaultStore();

    std::optional<QString> string(const QString &key) const;
    void setString(const QString &value, const QString &key);
    // Writes the values to the file; false when it could not be written.
    bool synchronize();

    QString filePath() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace Platform
