/*
 * Builds error values and turns them into readable text. The localized readers look up one key
 * each in the user-info map, and the longer descriptions are put together from them, leaving out
 * the reason and the remaining user info when there is none. The free functions at the end make
 * errors of the framework's own domain, either plain or wrapped as a failed result.
 */
#include "Vodoziriru/Extensions/Error.h"

#include <QStringList>

namespace Vodoziriru {

Error::Error(QString domain, qint64 code, QVariantMap userInfo)
    : m_domain(std::move(domain))
    , m_code(code)
    , m_userInfo(std::move(userInfo))
{ }

Error Error::make(qint64 code, const QString &message)
{
    return Error(
        QStringLiteral("VOV"), code, { { QString::fromLatin1(NSLocalizedDescriptionKey), message } });
}

Error Error::fromErrorCode(const std::error_code &code, QVariantMap userInfo)
{
    // insert() replaces an existing entry, so a description passed in by the caller gives way to
    // the code's own message.
    userInfo.insert(QString::fromLatin1(NSLocalizedDescriptionKey), QString::fromStdString(code.message()));
    return Error(QString::fromLatin1(code.category().name()), code.value(), std::move(userInfo));
}

QString Error::localizedDescription() const
{
    const auto it = m_userInfo.constFind(QString::fromLatin1(NSLocalizedDescriptionKey));
    // An entry that exists is returned as it is, even when empty; the generic text is for a
    // missing key, so "VOV" with code 5 ends in "(VOV error 5.)".
    if (it != m_userInfo.cend())
        return it->toString();
    return QStringLiteral("The operation couldn\u2019t be completed. (%1 error %2.)")
        .arg(m_domain)
        .arg(m_code);
}

std::optional<QString> Error::localizedFailureReason() const
{
    const auto it = m_userInfo.constFind(QString::fromLatin1(NSLocalizedFailureReasonErrorKey));
    if (it == m_userInfo.cend())
        return std::nullopt;
    return it->toString();
}

static QString domainSuffix(const QString &domain)
{
    return domain.isEmpty() ? QString() : QStringLiteral(" @ ") + domain;
}

std::optional<QString> Error::__reason() const
{
    const auto reason = localizedFailureReason();
    if (!reason)
        return std::nullopt;
    return QStringLiteral("REASON: ") + *reason;
}

std::optional<QString> Error::__userInfo() const
{
    // Works on a copy, so the error keeps its entries. The two keys removed are printed separately
    // by the descriptions and would otherwise appear twice.
    QVariantMap rest = m_userInfo;
    rest.remove(QString::fromLatin1(NSLocalizedDescriptionKey));
    rest.remove(QString::fromLatin1(NSLocalizedFailureReasonErrorKey));
    if (rest.isEmpty())
        return std::nullopt;
    QStringList entries;
    // The map iterates in key order, so the entries come out sorted whatever order they were
    // inserted in.
    for (auto it = rest.cbegin(); it != rest.cend(); ++it)
        entries << QStringLiteral("%1: %2").arg(it.key(), it.value().toString());
    return QStringLiteral("UserInfo: [") + entries.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString Error::descriptionTitle() const
{
    // Code 5 in domain "VOV" with the message "lost" reads "5 @ VOV : lost"; with an empty domain
    // it reads "5 : lost".
    return QString::number(m_code) + domainSuffix(m_domain) + QStringLiteral(" : ") + localizedDescription();
}

QString Error::detailedDescription() const
{
    QString text
        = QStringLiteral("[code: ") + QString::number(m_code) + QStringLiteral("] ") + localizedDescription();
    if (const auto reason = __reason())
        text += QStringLiteral(" | ") + *reason;
    if (!m_domain.isEmpty())
        text += QStringLiteral(" | ") + domainSuffix(m_domain);
    if (const auto info = __userInfo())
        text += QStringLiteral(" | ") + *info;
    return text;
}

QString Error::detailedDescription_MultiLine() const
{
    QString text = QStringLiteral("ERROR : ") + localizedDescription() + QLatin1Char('\n')
        + QStringLiteral("CODE   : ") + QString::number(m_code) + domainSuffix(m_domain);
    if (const auto reason = __reason())
        text += QLatin1Char('\n') + *reason;
    if (const auto info = __userInfo())
        text += QLatin1Char('\n') + *info;
    return text;
}

Error WTF(const QString &message, qint64 code)
{
    return Error::make(code, message);
}

std::unexpected<Error> wtf(const QString &message, qint64 code)
{
    return std::unexpected(Error::make(code, message));
}

std::unexpected<Error> notImplemented()
{
    return wtf(QStringLiteral("something not implemented"));
}

std::unexpected<Error> notImplemented(const QString &what)
{
    return wtf(what + QStringLiteral(" not implemented"));
}

} // namespace Vodoziriru
