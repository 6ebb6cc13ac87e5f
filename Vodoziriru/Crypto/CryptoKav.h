#pragma once

#include "Vodoziriru/Crypto/SymmetricKey.h"
#include "Vodoziriru/Extensions/Error.h"

#include <QByteArray>
#include <QString>

namespace Vodoziriru {

// Errors of the sealing primitives, in the domain "CryptoKitError".
enum class CryptoKitError { incorrectKeySize = 1, incorrectParameterSize = 2, authenticationFailure = 3 };
Error cryptoKitError(CryptoKitError kind);

// AES-GCM sealing in the combined form: a 12-byte random nonce, the ciphertext
// (as long as the plaintext) and the 16-byte tag; no associated data. A box is
// never shorter than 28 bytes.
struct CryptoKav
{
    static constexpr int nonceSize = 12;
    static constexpr int tagSize = 16;

    static Result<QByteArray> encript(const SymmetricKey &with, const QString &string);
    static Result<QByteArray> encript(const SymmetricKey &with, const QByteArray &data);
    static Result<QByteArray> decriptData(const SymmetricKey &with, const QByteArray &encryptedData);
    // Fails with code 0 "can't convert Data to string" when the plaintext is not UTF-8.
    static Result<QString> decriptString(const SymmetricKey &with, const QByteArray &encryptedData);
};

// The byte-string forms; the password forms derive the machine-bound key on every call.
Result<QByteArray> encrypted(const QByteArray &data, const QString &password);
Result<QByteArray> decrypted(const QByteArray &data, const QString &password);
Result<QByteArray> encrypted(const QByteArray &data, const SymmetricKey &key);
Result<QByteArray> decrypted(const QByteArray &data, const SymmetricKey &key);

// Writes `bytes` to `path` atomically (temporary file, then rename), readable
// by the owner only.
Result<void> writePrivateFile(const QString &path, const QByteArray &bytes);

} // namespace Vodoziriru
