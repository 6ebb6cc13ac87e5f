/*
 * Talks to the desktop's Secret Service over D-Bus and encrypts each secret for the transfer.
 * Opening a session runs a Diffie-Hellman exchange, from which both sides derive one AES key; that
 * key then serves all secrets sent or fetched until the object is destroyed and the session
 * closed. Searching and storing unlock what they need first. An operation that would need a user
 * prompt is reported as an error, and the prompt is not shown.
 */
#include "Vodoziriru/Crypto/SecretService.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>

namespace Vodoziriru::SecretServiceDetail {

// The secret as the service transfers it: session, IV, ciphertext, content type.
struct Secret
{
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};

// The field order is the wire format and must match the reading operator below; the structure
// calls make the four fields one D-Bus struct instead of four separate arguments.
QDBusArgument &operator<<(QDBusArgument &argument, const Secret &secret)
{
    argument.beginStructure();
    argument << secret.session << secret.parameters << secret.value << secret.contentType;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, Secret &secret)
{
    argument.beginStructure();
    argument >> secret.session >> secret.parameters >> secret.value >> secret.contentType;
    argument.endStructure();
    return argument;
}

} // namespace Vodoziriru::SecretServiceDetail

// Stands outside the namespaces because the macro specialises a Qt template in the global one, and
// before the first use of Secret in a QVariant.
Q_DECLARE_METATYPE(Vodoziriru::SecretServiceDetail::Secret)

namespace Vodoziriru {

namespace {

using namespace Qt::StringLiterals;
using SecretServiceDetail::Secret;

const QString serviceName = u"org.freedesktop.secrets"_s;
const QString servicePath = u"/org/freedesktop/secrets"_s;
const QString serviceInterface = u"org.freedesktop.Secret.Service"_s;
const QString collectionInterface = u"org.freedesktop.Secret.Collection"_s;
const QString itemInterface = u"org.freedesktop.Secret.Item"_s;
const QString sessionInterface = u"org.freedesktop.Secret.Session"_s;
// The 1024-bit prime takes 1024 / 8 = 128 bytes. The AES-128 key is 16 bytes, and so is the IV,
// which is one AES block.
constexpr int primeBytes = 128;
constexpr int aesKeyBytes = 16;
constexpr int ivBytes = 16;

using BigNum = std::unique_ptr<BIGNUM, decltype(&BN_clear_free)>;
using BigNumContext = std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)>;
using KdfContext = std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)>;
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Takes ownership of the number and wipes it when freed. A failed allocation gives an empty
// pointer, which callers test before use.
BigNum bigNum(BIGNUM *number = BN_new())
{
    return BigNum(number, BN_clear_free);
}

Error serviceError(const QString &message)
{
    return Error::make(0, u"Secret Service: "_s + message);
}

Error cryptoError()
{
    return serviceError(u"transfer encryption failed"_s);
}

void registerTypes()
{
    // The static's initialiser runs once, even with several threads arriving together. Without the
    // registration QtDBus can't marshal these types.
    static const bool registered = [] {
        qDBusRegisterMetaType<Secret>();
        qDBusRegisterMetaType<SecretService::Attributes>();
        return true;
    }();
    Q_UNUSED(registered);
}

// Sends one method call and blocks until the reply or the timeout. A D-Bus error keeps its name as
// the error's domain, so callers can tell a service failure from the local ones, which are built
// by serviceError.
Result<QList<QVariant>> call(const QDBusConnection &bus, const QString &path, const QString &interface,
    const QString &method, const QList<QVariant> &arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(serviceName, path, interface, method);
    message.setArguments(arguments);
    const QDBusMessage reply = bus.call(message);
    if (reply.type() == QDBusMessage::ErrorMessage)
        return std::unexpected(
            Error(reply.errorName(), 0, { { NSLocalizedDescriptionKey, reply.errorMessage() } }));
    // A message that is neither an error nor a reply carries no answer to read.
    if (reply.type() != QDBusMessage::ReplyMessage)
        return std::unexpected(serviceError(u"no reply to "_s + method));
    return reply.arguments();
}

template <class T> T argumentAs(const QVariant &value)
{
    // QtDBus leaves structs and arrays of custom types as an undecoded QDBusArgument, while simple
    // values such as an object path arrive ready made. A value of another type falls through to a
    // default-constructed T, so callers see an empty path or list and not an error.
    if (value.canConvert<QDBusArgument>())
        return qdbus_cast<T>(value.value<QDBusArgument>());
    return value.value<T>();
}

// An operation that wants to show the user a prompt did not happen.
Result<void> requireNoPrompt(const QVariant &prompt)
{
    // The service answers with the path "/" when no prompt is needed; an empty path, as from a
    // missing argument, also counts as a failure.
    if (argumentAs<QDBusObjectPath>(prompt).path() != u"/"_s)
        return std::unexpected(serviceError(u"the keyring is locked and needs the user to unlock it"_s));
    return {};
}

// The shared secret of the IETF 1024-bit group, left-padded to the prime's
// length, expanded by HKDF-SHA256 (no salt, no info) into the AES key.
Result<QByteArray> deriveKey(const BIGNUM *prime, const BIGNUM *privateKey, const QByteArray &peerBytes)
{
    BigNumContext context(BN_CTX_new(), BN_CTX_free);
    // The bytes are read as a big-endian number. Empty input becomes 0 and is turned away by the
    // range test below.
    BigNum peer = bigNum(BN_bin2bn(
        reinterpret_cast<const unsigned char *>(peerBytes.constData()), int(peerBytes.size()), nullptr));
    // A copy to hold p - 1, so the caller's prime stays unchanged.
    BigNum limit = bigNum(BN_dup(prime));
    BigNum shared = bigNum();
    if (!context || !peer || !limit || !shared || !BN_sub_word(limit.get(), 1))
        return std::unexpected(cryptoError());
    // A peer value outside (1, p-1) would force a known shared secret.
    if (BN_cmp(peer.get(), BN_value_one()) <= 0 || BN_cmp(peer.get(), limit.get()) >= 0)
        return std::unexpected(serviceError(u"invalid session key from the service"_s));
    if (!BN_mod_exp(shared.get(), peer.get(), privateKey, prime, context.get()))
        return std::unexpected(cryptoError());
    // Both sides must feed the same 128 bytes to the derivation. A shared value that needs only
    // 127 bytes gets one leading zero; without the padding, about one session in 256 would end up
    // with differing keys.
    QByteArray sharedBytes(primeBytes, '\0');
    auto *ikm = reinterpret_cast<unsigned char *>(sharedBytes.data());
    if (BN_bn2binpad(shared.get(), ikm, primeBytes) != primeBytes)
        return std::unexpected(cryptoError());

    QByteArray key(aesKeyBytes, '\0');
    size_t keyLength = aesKeyBytes;
    KdfContext kdf(EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr), EVP_PKEY_CTX_free);
    const bool derived = kdf && EVP_PKEY_derive_init(kdf.get()) == 1
        && EVP_PKEY_CTX_set_hkdf_md(kdf.get(), EVP_sha256()) == 1
        && EVP_PKEY_CTX_set1_hkdf_key(kdf.get(), ikm, primeBytes) == 1
        && EVP_PKEY_derive(kdf.get(), reinterpret_cast<unsigned char *>(key.data()), &keyLength) == 1
        && keyLength == aesKeyBytes;
    // Wiped before the result is tested, so this buffer is cleared after a failed derivation too.
    OPENSSL_cleanse(sharedBytes.data(), size_t(sharedBytes.size()));
    if (!derived)
        return std::unexpected(cryptoError());
    return key;
}

// Runs AES-128-CBC in either direction with OpenSSL's default PKCS#7 padding. The key must be 16
// bytes, as deriveKey returns it; its length is not tested here.
Result<QByteArray> aes(bool encrypt, const QByteArray &key, const QByteArray &iv, const QByteArray &input)
{
    // OpenSSL reads 16 bytes from the IV pointer whatever the array holds, so a shorter IV from
    // the service would be read past its end.
    if (iv.size() != ivBytes)
        return std::unexpected(cryptoError());
    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // One spare block covers the padding: 5 bytes encrypt to 16, and 16 bytes encrypt to 32, as a
    // full block of padding is added.
    QByteArray output(input.size() + ivBytes, '\0');
    auto *out = reinterpret_cast<unsigned char *>(output.data());
    const auto *in = reinterpret_cast<const unsigned char *>(input.constData());
    int written = 0;
    int finished = 0;
    const bool done = context
        && EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr,
               reinterpret_cast<const unsigned char *>(key.constData()),
               reinterpret_cast<const unsigned char *>(iv.constData()), encrypt ? 1 : 0)
            == 1
        && EVP_CipherUpdate(context.get(), out, &written, in, int(input.size())) == 1
        && EVP_CipherFinal_ex(context.get(), out + written, &finished) == 1;
    // A failed decryption may already have written part of the plaintext, so the buffer is wiped
    // before it is released.
    if (!done) {
        OPENSSL_cleanse(output.data(), size_t(output.size()));
        return std::unexpected(cryptoError());
    }
    // Cuts the spare room off. Decrypting a 16-byte block that holds 5 bytes of text leaves an
    // output of 5.
    output.truncate(written + finished);
    return output;
}

// Wraps the whole list in one QVariant, so it travels as a single array argument and not as one
// argument per path.
QList<QVariant> pathList(const QList<QDBusObjectPath> &paths)
{
    return { QVariant::fromValue(paths) };
}

} // namespace

// Sets up the encrypted session in a fixed order: register the types, make the key pair, send the
// public value, then derive the AES key from the service's answer. On success the returned object
// owns the session.
Result<std::unique_ptr<SecretService>> SecretService::open(const QDBusConnection &bus)
{
    registerTypes();
    if (!bus.isConnected())
        return std::unexpected(serviceError(u"no session bus"_s));

    BigNumContext context(BN_CTX_new(), BN_CTX_free);
    // With a null argument OpenSSL allocates a new number, which the wrapper then owns.
    BigNum prime = bigNum(BN_get_rfc2409_prime_1024(nullptr));
    BigNum generator = bigNum();
    BigNum privateKey = bigNum();
    BigNum publicKey = bigNum();
    // Adding 2 to the random number keeps out the exponents 0 and 1, whose public values 1 and 2
    // would give the private key away.
    if (!context || !prime || !generator || !privateKey || !publicKey || !BN_set_word(generator.get(), 2)
        || !BN_priv_rand_range(privateKey.get(), prime.get()) || !BN_add_word(privateKey.get(), 2)
        || !BN_mod_exp(publicKey.get(), generator.get(), privateKey.get(), prime.get(), context.get()))
        return std::unexpected(cryptoError());
    // Sized to the number itself, so a public value with leading zero bytes is sent shorter than
    // 128 bytes.
    QByteArray publicBytes(BN_num_bytes(publicKey.get()), '\0');
    BN_bn2bin(publicKey.get(), reinterpret_cast<unsigned char *>(publicBytes.data()));

    // The public value is wrapped in a QDBusVariant because the method expects a D-Bus variant; a
    // bare byte array would give the call another signature.
    Result<QList<QVariant>> opened = call(bus, servicePath, serviceInterface, u"OpenSession"_s,
        { u"dh-ietf1024-sha256-aes128-cbc-pkcs7"_s, QVariant::fromValue(QDBusVariant(publicBytes)) });
    if (!opened)
        return std::unexpected(std::move(opened.error()));
    if (opened->size() != 2)
        return std::unexpected(serviceError(u"unexpected answer to OpenSession"_s));
    // The answer holds the service's public value first and the session's path second.
    const QByteArray peer = argumentAs<QDBusVariant>(opened->at(0)).variant().toByteArray();
    const auto session = argumentAs<QDBusObjectPath>(opened->at(1));
    Result<QByteArray> key = deriveKey(prime.get(), privateKey.get(), peer);
    // The service already holds an open session at this point, but no object exists yet whose
    // destructor would close it, so it is closed by hand.
    if (!key) {
        call(bus, session.path(), sessionInterface, u"Close"_s);
        return std::unexpected(std::move(key.error()));
    }
    return std::unique_ptr<SecretService>(new SecretService(bus, session, std::move(*key)));
}

SecretService::SecretService(QDBusConnection bus, QDBusObjectPath session, QByteArray key)
    : m_bus(std::move(bus))
    , m_session(std::move(session))
    , m_key(std::move(key))
{ }

// Wipes the key first, then tells the service to drop the session. The call blocks like any other
// and its result is ignored, as a destructor has nobody to report to.
SecretService::~SecretService()
{
    OPENSSL_cleanse(m_key.data(), size_t(m_key.size()));
    call(m_bus, m_session.path(), sessionInterface, u"Close"_s);
}

// Returns the matching items ready for use: those already unlocked first, then the ones unlocked
// here. With two open matches and one locked, the result has three paths. If the locked one needs
// a prompt, the whole search fails, even though two were readable.
Result<QList<QDBusObjectPath>> SecretService::searchItems(const Attributes &attributes) const
{
    Result<QList<QVariant>> found
        = call(m_bus, servicePath, serviceInterface, u"SearchItems"_s, { QVariant::fromValue(attributes) });
    if (!found)
        return std::unexpected(std::move(found.error()));
    if (found->size() != 2)
        return std::unexpected(serviceError(u"unexpected answer to SearchItems"_s));
    auto items = argumentAs<QList<QDBusObjectPath>>(found->at(0));
    const auto locked = argumentAs<QList<QDBusObjectPath>>(found->at(1));
    // Without locked matches the second round trip is skipped.
    if (locked.isEmpty())
        return items;
    Result<QList<QVariant>> unlocked
        = call(m_bus, servicePath, serviceInterface, u"Unlock"_s, pathList(locked));
    if (!unlocked)
        return std::unexpected(std::move(unlocked.error()));
    if (unlocked->size() != 2)
        return std::unexpected(serviceError(u"unexpected answer to Unlock"_s));
    if (auto r = requireNoPrompt(unlocked->at(1)); !r)
        return std::unexpected(std::move(r.error()));
    items += argumentAs<QList<QDBusObjectPath>>(unlocked->at(0));
    return items;
}

// The session path tells the service which key to encrypt with, so the answer can be decrypted
// only with this object's key. The IV comes back with the secret.
Result<QByteArray> SecretService::secret(const QDBusObjectPath &item) const
{
    Result<QList<QVariant>> got
        = call(m_bus, item.path(), itemInterface, u"GetSecret"_s, { QVariant::fromValue(m_session) });
    if (!got)
        return std::unexpected(std::move(got.error()));
    if (got->size() != 1)
        return std::unexpected(serviceError(u"unexpected answer to GetSecret"_s));
    const auto secret = argumentAs<Secret>(got->at(0));
    return aes(false, m_key, secret.parameters, secret.value);
}

// Finds the collection behind the alias "default", creates it when there is none, and returns it
// unlocked. A new collection gets the same alias, so the next call finds it.
Result<QDBusObjectPath> SecretService::defaultCollection() const
{
    Result<QList<QVariant>> alias
        = call(m_bus, servicePath, serviceInterface, u"ReadAlias"_s, { u"default"_s });
    if (!alias)
        return std::unexpected(std::move(alias.error()));
    // value(0) yields an invalid QVariant for an empty reply, and so an empty path, which is
    // handled like "/", the service's answer for an unset alias.
    auto collection = argumentAs<QDBusObjectPath>(alias->value(0));
    if (collection.path().isEmpty() || collection.path() == u"/"_s) {
        const QVariantMap properties { { collectionInterface + u".Label"_s, u"Login"_s } };
        Result<QList<QVariant>> created
            = call(m_bus, servicePath, serviceInterface, u"CreateCollection"_s, { properties, u"default"_s });
        if (!created)
            return std::unexpected(std::move(created.error()));
        if (created->size() != 2)
            return std::unexpected(serviceError(u"unexpected answer to CreateCollection"_s));
        // Tested before the path is taken: while a prompt is pending, the collection has not been
        // created and its path is not usable.
        if (auto r = requireNoPrompt(created->at(1)); !r)
            return std::unexpected(std::move(r.error()));
        collection = argumentAs<QDBusObjectPath>(created->at(0));
    }
    // Done for found and new collections alike, as neither answer above says whether the
    // collection is locked.
    Result<QList<QVariant>> unlocked
        = call(m_bus, servicePath, serviceInterface, u"Unlock"_s, pathList({ collection }));
    if (!unlocked)
        return std::unexpected(std::move(unlocked.error()));
    if (unlocked->size() != 2)
        return std::unexpected(serviceError(u"unexpected answer to Unlock"_s));
    if (auto r = requireNoPrompt(unlocked->at(1)); !r)
        return std::unexpected(std::move(r.error()));
    return collection;
}

// Stores a secret under the given attributes. The collection is settled first, so a locked keyring
// ends the call before the secret is encrypted or sent.
Result<QDBusObjectPath> SecretService::createItem(
    const QString &label, const Attributes &attributes, const QByteArray &secret) const
{
    Result<QDBusObjectPath> collection = defaultCollection();
    if (!collection)
        return std::unexpected(std::move(collection.error()));
    // A fresh random IV for each transfer keeps equal secrets from giving equal ciphertexts within
    // one session. It isn't secret and travels next to the ciphertext.
    QByteArray iv(ivBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(iv.data()), ivBytes) != 1)
        return std::unexpected(cryptoError());
    Result<QByteArray> sealed = aes(true, m_key, iv, secret);
    if (!sealed)
        return std::unexpected(std::move(sealed.error()));
    const QVariantMap properties {
        { itemInterface + u".Label"_s, label },
        { itemInterface + u".Attributes"_s, QVariant::fromValue(attributes) },
    };
    const Secret transfer { m_session, iv, *sealed, u"text/plain; charset=utf8"_s };
    // The final true asks the service to replace an item with the same attributes; with false,
    // repeated saves would add duplicates.
    Result<QList<QVariant>> created = call(m_bus, collection->path(), collectionInterface, u"CreateItem"_s,
        { properties, QVariant::fromValue(transfer), true });
    if (!created)
        return std::unexpected(std::move(created.error()));
    if (created->size() != 2)
        return std::unexpected(serviceError(u"unexpected answer to CreateItem"_s));
    if (auto r = requireNoPrompt(created->at(1)); !r)
        return std::unexpected(std::move(r.error()));
    return argumentAs<QDBusObjectPath>(created->at(0));
}

Result<void> SecretService::deleteItem(const QDBusObjectPath &item) const
{
    Result<QList<QVariant>> deleted = call(m_bus, item.path(), itemInterface, u"Delete"_s);
    if (!deleted)
        return std::unexpected(std::move(deleted.error()));
    // An empty reply gives an empty path here and so counts as not deleted.
    return requireNoPrompt(deleted->value(0));
}

} // namespace Vodoziriru
