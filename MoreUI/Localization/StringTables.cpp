/*
 * Keeps one process-wide cache of string tables, read lazily per language and guarded by a single
 * mutex. A lookup either answers from the cache or reads the language's folder and remembers the
 * outcome, failures included. Changing the root empties the cache, while tables already handed out
 * live on through their shared pointers.
 */
#include "MoreUI/Localization/StringTables.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <mutex>

namespace MoreUI::StringTables {

namespace {

struct Loaded
{
    std::mutex lock;
    QString root = QStringLiteral(":/strings");
    // Per language code; a null entry remembers that the folder is missing.
    std::map<QString, std::shared_ptr<const Table>> tables;
};

Loaded &loaded()
{
    static Loaded shared;
    return shared;
}

std::shared_ptr<const Table> readFolder(const QString &path)
{
    const QDir folder(path);
    if (!folder.exists())
        return nullptr;
    auto table = std::make_shared<Table>();
    // Sorting by name fixes the merge order: when a.json and b.json both hold a key, b.json is
    // inserted later and its text wins.
    const QStringList files = folder.entryList({ QStringLiteral("*.json") }, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject texts = QJsonDocument::fromJson(file.readAll()).object();
        for (auto it = texts.begin(); it != texts.end(); ++it) {
            if (it.value().isString())
                table->insert(it.key(), it.value().toString());
        }
    }
    return table;
}

} // namespace

void setRoot(const QString &root)
{
    std::lock_guard guard(loaded().lock);
    loaded().root = root;
    loaded().tables.clear();
}

std::shared_ptr<const Table> table(const QString &languageCode)
{
    // The code names a folder: one that could lead elsewhere names none.
    if (languageCode.isEmpty() || languageCode.contains(u'/') || languageCode.contains(u'\\')
        || languageCode.contains(QLatin1String("..")))
        return nullptr;
    Loaded &state = loaded();
    // Held during the disk read too, so two threads asking for the same language read its folder
    // once.
    std::lock_guard guard(state.lock);
    if (auto found = state.tables.find(languageCode); found != state.tables.end())
        return found->second;
    auto read = readFolder(state.root + u'/' + languageCode);
    state.tables.emplace(languageCode, read);
    return read;
}

} // namespace MoreUI::StringTables
