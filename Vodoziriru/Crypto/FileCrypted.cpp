/*
 * Moves one text between memory and a sealed file, holding only the location and the key. Nothing
 * is cached, so each read opens and decrypts the file again.
 */
#include "Vodoziriru/Crypto/FileCrypted.h"

#include "Vodoziriru/Crypto/CryptoKav.h"

#include <QFile>
#include <QFileInfo>

namespace Vodoziriru {

FileCrypted::FileCrypted(QUrl url, SymmetricKey key)
    : m_url(std::move(url))
    , m_key(std::move(key))
{
}

// Tests presence only; the content may still fail to open with this key.
bool FileCrypted::exists() const
{
    return QFileInfo::exists(m_url.toLocalFile());
}

// Sealing comes before writing, so a sealing error leaves the old file untouched.
Result<void> FileCrypted::setContentR(const QString &text)
{
    auto box = CryptoKav::encript(m_key, text);
    if (!box)
        return std::unexpected(box.error());
    return writePrivateFile(m_url.toLocalFile(), *box);
}

Result<QString> FileCrypted::getContentR() const
{
    QFile file(m_url.toLocalFile());
    if (!file.open(QIODevice::ReadOnly))
        return std::unexpected(Error(QStringLiteral("NSCocoaErrorDomain"), 260,
                                     { { QString::fromLatin1(NSLocalizedDescriptionKey),
                                         QStringLiteral("The file \u201C%1\u201D couldn\u2019t be opened: %2")
                                             .arg(QFileInfo(file).fileName(), file.errorString()) } }));
    return CryptoKav::decriptString(m_key, file.readAll());
}

} // namespace Vodoziriru
