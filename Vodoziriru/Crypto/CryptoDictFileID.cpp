/*
 * Keeps a string map in one password-sealed file by running each operation as a full round trip:
 * read, open the box, parse the JSON, then look up or change the map. A change goes back through
 * the reverse path, which serialises, seals and replaces the file. No map or key is cached between
 * calls, so each operation derives the key again and sees what the file holds at that moment.
 */
#include "Vodoziriru/Crypto/CryptoDictFileID.h"

#include "Vodoziriru/Crypto/CryptoKav.h"
#include "Vodoziriru/Extensions/JsonConversions.h"

#include <QFile>
#include <QFileInfo>

#include <map>

namespace Vodoziriru {

namespace {

using Dictionary = std::map<QString, QString>;

const JsonOutputFormatting stableText { .prettyPrinted = true, .sortedKeys = true };

// The file is touched last: when serialising or sealing fails, the previous content stays as it
// was.
Result<void> store(const QString &path, const QString &pass, const Dictionary &dictionary)
{
    const auto text = asJson(dictionary, stableText);
    if (!text)
        return std::unexpected(text.error());
    const auto box = CryptoKav::encript(SymmetricKey::fromPassword(pass), text->toUtf8());
    if (!box)
        return std::unexpected(box.error());
    return writePrivateFile(path, *box);
}

Result<Dictionary> load(const QString &path, const QString &pass)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::unexpected(Error(QStringLiteral("NSCocoaErrorDomain"), 260,
                                     { { QString::fromLatin1(NSLocalizedDescriptionKey),
                                         QStringLiteral("The file \u201C%1\u201D couldn\u2019t be opened: %2")
                                             .arg(QFileInfo(file).fileName(), file.errorString()) } }));
    const auto plain = CryptoKav::decriptData(SymmetricKey::fromPassword(pass), file.readAll());
    if (!plain)
        return std::unexpected(plain.error());
    return decodeFromJson<Dictionary>(QString::fromUtf8(*plain));
}

} // namespace

// The outcome of the first write is dropped, so a folder that can't be written shows up later, as
// a load error from get or set.
CryptoDictFileID::CryptoDictFileID(const QString &path, const QString &pass)
    : path(path.endsWith(QLatin1Char('/')) ? path.chopped(1) : path)
    , pass(pass)
{
    if (QFileInfo::exists(path))
        return;
    (void)store(this->path, pass, {});
}

Result<QString> CryptoDictFileID::get(const QString &key) const
{
    const auto dictionary = load(path, pass);
    if (!dictionary)
        return std::unexpected(dictionary.error());
    // An absent key is an error with code 0, not an empty string, so callers can tell it from a
    // stored empty value.
    const auto it = dictionary->find(key);
    if (it == dictionary->end())
        return std::unexpected(Error::make(0, QStringLiteral("nil for optional value of type <String>")));
    return it->second;
}

Result<void> CryptoDictFileID::set(const QString &key, const std::optional<QString> &value) const
{
    auto dictionary = load(path, pass);
    if (!dictionary)
        return std::unexpected(dictionary.error());
    // An empty string is still a value and is stored; only nullopt removes. Removing an absent key
    // changes nothing in the map, yet the file is sealed and written again.
    if (value)
        (*dictionary)[key] = *value;
    else
        dictionary->erase(key);
    return store(path, pass, *dictionary);
}

} // namespace Vodoziriru
