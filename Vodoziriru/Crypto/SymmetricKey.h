#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace Vodoziriru {

// A key for authenticated encryption. Keys derived from passwords are 32 bytes
// (AES-256): PBKDF2-HMAC-SHA1 over the password's UTF-8 bytes, 10,000
// iterations.
class SymmetricKey
{
public:
    explicit SymmetricKey(QByteArray bytes);

    // SymmetricKey(password:withSalt:)
    static SymmetricKey fromPassword(const QString &password, const QByteArray &withSalt);
    // SymmetricKey(password:): salted with this machine's primary hardware
    // address, so the key can only be derived again on this machine.
    static SymmetricKey fromPassword(const QString &password);
    // SymmetricKey(base64Encoded:): strict standard Base64, nothing else tolerated.
    static std::optional<SymmetricKey> fromBase64Encoded(const QString &text);

    QString base64() const;
    const QByteArray &bytes() const { return m_bytes; }

    // The salt of the machine-bound key: the hardware address without colons.
    static QByteArray machineSalt();

    bool operator==(const SymmetricKey &) const = default;

private:
    QByteArray m_bytes;
};

} // namespace Vodoziriru
