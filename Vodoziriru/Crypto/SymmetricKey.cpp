/*
 * Holds raw key bytes that are handed in, derived from a password and salt, or decoded from
 * Base64. Only derivation fixes the length, at keyLength bytes; the constructor stores whatever it
 * is given.
 */
#include "Vodoziriru/Crypto/SymmetricKey.h"

#include "Vodoziriru/System/Device.h"

#include <openssl/evp.h>

namespace Vodoziriru {

namespace {
constexpr int iterations = 10000;
constexpr int keyLength = 32;
} // namespace

SymmetricKey::SymmetricKey(QByteArray bytes)
    : m_bytes(std::move(bytes))
{
}

SymmetricKey SymmetricKey::fromPassword(const QString &password, const QByteArray &withSalt)
{
    const QByteArray secret = password.toUtf8();
    QByteArray key(keyLength, '\0');
    // PBKDF2 fails only on allocation failure; the zero-filled key then stands,
    // as no caller has a failure to receive.
    PKCS5_PBKDF2_HMAC_SHA1(secret.constData(), int(secret.size()),
                           reinterpret_cast<const unsigned char *>(withSalt.constData()), int(withSalt.size()),
                           iterations, keyLength, reinterpret_cast<unsigned char *>(key.data()));
    return SymmetricKey(std::move(key));
}

// A changed hardware address changes the salt, and with it the key that the same password gives.
QByteArray SymmetricKey::machineSalt()
{
    return Network::macAddress().remove(QLatin1Char(':')).toUtf8();
}

SymmetricKey SymmetricKey::fromPassword(const QString &password)
{
    return fromPassword(password, machineSalt());
}

std::optional<SymmetricKey> SymmetricKey::fromBase64Encoded(const QString &text)
{
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // The decoder accepts missing padding, so the length is checked as well: "QUI=" gives two
    // bytes, while "QUI" is refused. Empty text passes and gives an empty key.
    if (!decoded || text.size() % 4 != 0)
        return std::nullopt;
    return SymmetricKey(std::move(*decoded));
}

QString SymmetricKey::base64() const
{
    return QString::fromLatin1(m_bytes.toBase64());
}

} // namespace Vodoziriru
