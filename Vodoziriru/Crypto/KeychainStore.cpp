/*
 * Maps named texts onto items of the Secret Service, identified by the pair of service name and
 * account. Each operation opens its own session, which closes when the local pointer goes out of
 * scope, so no connection state is shared between calls. Errors are logged with the operation's
 * name and then reduced to a flag or an absent value.
 */
#include "Vodoziriru/Crypto/KeychainStore.h"

#include "Vodoziriru/Crypto/SecretService.h"

#include <QLoggingCategory>
#include <QStringDecoder>

namespace Vodoziriru {

namespace {

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcKeychain, "vodoziriru.keychain")

SecretService::Attributes itemAttributes(const QString &service, const QString &account)
{
    return { { u"service"_s, service }, { u"account"_s, account } };
}

// The store's own failures are reported as flags; the reason goes to the log.
template <class T> bool logged(const Result<T> &result, const char *operation)
{
    if (!result)
        qCWarning(lcKeychain) << operation << "failed:" << result.error().localizedDescription();
    return bool(result);
}

} // namespace

bool KeychainStore::saveValue(const QString &attr, const QString &value) const
{
    const QByteArray bytes = value.toUtf8();
    // Lone surrogates have no UTF-8 form; storing a replacement would change the value.
    if (QString::fromUtf8(bytes) != value)
        return false;
    Result<std::unique_ptr<SecretService>> service = SecretService::open();
    if (!logged(service, "saving"))
        return false;
    // The label is display text, such as "token (my.app)" for attribute "token" and bundleId
    // "my.app". Lookups go by the attributes, which must be built the same way here as in the
    // searches.
    return logged(
        (*service)->createItem(attr + u" ("_s + bundleId + u')', itemAttributes(bundleId, attr), bytes),
        "saving");
}

std::optional<QString> KeychainStore::readValue(const QString &attr) const
{
    Result<std::unique_ptr<SecretService>> service = SecretService::open();
    if (!logged(service, "reading"))
        return std::nullopt;
    Result<QList<QDBusObjectPath>> items = (*service)->searchItems(itemAttributes(bundleId, attr));
    // A missing item returns without a warning, since only a failed search is logged. The logged
    // test must stay first: a failed result has no list to ask.
    if (!logged(items, "reading") || items->isEmpty())
        return std::nullopt;
    // If several items match, the first one found wins.
    Result<QByteArray> secret = (*service)->secret(items->first());
    if (!logged(secret, "reading"))
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(*secret);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

bool KeychainStore::deleteValue(const QString &attr) const
{
    Result<std::unique_ptr<SecretService>> service = SecretService::open();
    if (!logged(service, "deleting"))
        return false;
    Result<QList<QDBusObjectPath>> items = (*service)->searchItems(itemAttributes(bundleId, attr));
    if (!logged(items, "deleting") || items->isEmpty())
        return false;
    bool deletedAll = true;
    // The deletion stands left of the &&, so it runs for each item even after one has failed;
    // swapped, the first failure would leave the rest in place.
    for (const QDBusObjectPath &item : std::as_const(*items))
        deletedAll = logged((*service)->deleteItem(item), "deleting") && deletedAll;
    return deletedAll;
}

} // namespace Vodoziriru
