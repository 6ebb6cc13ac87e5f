/*
 * Seals and opens byte strings with AES-GCM through OpenSSL, and writes the results to private
 * files. The key's length picks the cipher, and everything else needed to open a box travels
 * inside it. Text goes through the byte forms as UTF-8, and the password forms first turn the
 * password into a key, so all paths end in the same two primitives. No state is kept between
 * calls.
 */
#include "Vodoziriru/Crypto/CryptoKav.h"

#include "Platform/AtomicFile.h"

#include <QStringDecoder>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace Vodoziriru {

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The key length alone selects the AES variant: 16, 24 or 32 bytes give AES-128, AES-192 or
// AES-256. Other lengths give null, which both callers report as incorrectKeySize.
const EVP_CIPHER *cipherFor(const SymmetricKey &key)
{
    switch (key.bytes().size()) {
    case 16: return EVP_aes_128_gcm();
    case 24: return EVP_aes_192_gcm();
    case 32: return EVP_aes_256_gcm();
    default: return nullptr;
    }
}

const auto *bytesOf(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

auto *bytesOf(QByteArray &data)
{
    return reinterpret_cast<unsigned char *>(data.data());
}

Error missingData()
{
    return Error::make(0, QStringLiteral("nil for optional value of type <Data>"));
}

} // namespace

Error cryptoKitError(CryptoKitError kind)
{
    // Indexed by the enum value, which starts at 1, so slot 0 is a filler. A new error kind needs
    // its text at the matching position.
    static const char *const texts[] = { "", "The key size is incorrect.", "The parameter size is incorrect.",
                                         "The authentication failed." };
    return Error(QStringLiteral("CryptoKitError"), qint64(kind),
                 { { QString::fromLatin1(NSLocalizedDescriptionKey), QString::fromLatin1(texts[int(kind)]) } });
}

Result<QByteArray> CryptoKav::encript(const SymmetricKey &with, const QByteArray &data)
{
    const EVP_CIPHER *cipher = cipherFor(with);
    if (!cipher)
        return std::unexpected(cryptoKitError(CryptoKitError::incorrectKeySize));

    // One allocation holds all three parts. For 5 bytes of data it is 12 + 5 + 16 = 33 bytes:
    // nonce at 0 to 11, ciphertext at 12 to 16, tag at 17 to 32.
    QByteArray box(nonceSize + data.size() + tagSize, Qt::Uninitialized);
    unsigned char *nonce = bytesOf(box);
    unsigned char *ciphertext = nonce + nonceSize;
    // The nonce must be new for each box: repeating one under the same key breaks both the secrecy
    // and the authentication of GCM.
    if (RAND_bytes(nonce, nonceSize) != 1)
        return std::unexpected(missingData());

    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int written = 0;
    int finished = 0;
    // The order matters: the cipher is set first, then the nonce length, and only then key and
    // nonce. The tag exists only after the final step, so it is fetched last, into the space
    // behind the ciphertext.
    const bool sealed = context && EVP_EncryptInit_ex(context.get(), cipher, nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, nonceSize, nullptr) == 1
        && EVP_EncryptInit_ex(context.get(), nullptr, nullptr, bytesOf(with.bytes()), nonce) == 1
        && EVP_EncryptUpdate(context.get(), ciphertext, &written, bytesOf(data), int(data.size())) == 1
        && EVP_EncryptFinal_ex(context.get(), ciphertext + written, &finished) == 1
        && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, tagSize, ciphertext + data.size()) == 1;
    if (!sealed)
        return std::unexpected(missingData());
    return box;
}

Result<QByteArray> CryptoKav::encript(const SymmetricKey &with, const QString &string)
{
    return encript(with, string.toUtf8());
}

Result<QByteArray> CryptoKav::decriptData(const SymmetricKey &with, const QByteArray &encryptedData)
{
    // Keeps the length computed below from going negative. A box of exactly 28 bytes passes and
    // holds an empty plaintext.
    if (encryptedData.size() < nonceSize + tagSize)
        return std::unexpected(cryptoKitError(CryptoKitError::incorrectParameterSize));
    const EVP_CIPHER *cipher = cipherFor(with);
    if (!cipher)
        return std::unexpected(cryptoKitError(CryptoKitError::incorrectKeySize));

    const qsizetype length = encryptedData.size() - nonceSize - tagSize;
    const unsigned char *nonce = bytesOf(encryptedData);
    const unsigned char *ciphertext = nonce + nonceSize;
    // A copy, because the OpenSSL control call takes a non-const pointer.
    QByteArray tag = encryptedData.right(tagSize);
    QByteArray plain(length, Qt::Uninitialized);

    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int written = 0;
    int finished = 0;
    // Decryption fills the buffer before anything is verified; the final step compares the tag,
    // which must be set by then. The plaintext is therefore returned only when the whole chain
    // succeeds. A wrong key, altered bytes and a failed OpenSSL call all end in the same error.
    const bool opened = context && EVP_DecryptInit_ex(context.get(), cipher, nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, nonceSize, nullptr) == 1
        && EVP_DecryptInit_ex(context.get(), nullptr, nullptr, bytesOf(with.bytes()), nonce) == 1
        && EVP_DecryptUpdate(context.get(), bytesOf(plain), &written, ciphertext, int(length)) == 1
        && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, tagSize, bytesOf(tag)) == 1
        && EVP_DecryptFinal_ex(context.get(), bytesOf(plain) + written, &finished) == 1;
    if (!opened)
        return std::unexpected(cryptoKitError(CryptoKitError::authenticationFailure));
    return plain;
}

Result<QString> CryptoKav::decriptString(const SymmetricKey &with, const QByteArray &encryptedData)
{
    auto plain = decriptData(with, encryptedData);
    if (!plain)
        return std::unexpected(plain.error());
    // Stateless makes a multi-byte sequence cut off at the end count as an error instead of being
    // held back for a next chunk.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion to QString is what runs the decoder, so hasError() has a meaning only after
    // this line.
    QString text = decoder(*plain);
    if (decoder.hasError())
        return std::unexpected(Error::make(0, QStringLiteral("can't convert Data to string")));
    return text;
}

Result<QByteArray> encrypted(const QByteArray &data, const QString &password)
{
    return CryptoKav::encript(SymmetricKey::fromPassword(password), data);
}

Result<QByteArray> decrypted(const QByteArray &data, const QString &password)
{
    return CryptoKav::decriptData(SymmetricKey::fromPassword(password), data);
}

Result<QByteArray> encrypted(const QByteArray &data, const SymmetricKey &key)
{
    return CryptoKav::encript(key, data);
}

Result<QByteArray> decrypted(const QByteArray &data, const SymmetricKey &key)
{
    return CryptoKav::decriptData(key, data);
}

// Mode 0600 gives read and write to the owner and nothing to others. The platform error is rebuilt
// as an Error with its code and description kept.
Result<void> writePrivateFile(const QString &path, const QByteArray &bytes)
{
    const auto written = Platform::AtomicFile::write(path, bytes, { .permissions = 0600 });
    if (!written)
        return std::unexpected(Error::make(written.error().code, written.error().description()));
    return {};
}

} // namespace Vodoziriru
