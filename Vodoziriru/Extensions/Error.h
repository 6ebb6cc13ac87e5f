#pragma once

#include <QString>
#include <QVariantMap>

#include <expected>
#include <optional>
#include <system_error>

namespace Vodoziriru {

// The user-info keys that carry an error's texts.
inline constexpr auto NSLocalizedDescriptionKey = "NSLocalizedDescription";
inline constexpr auto NSLocalizedFailureReasonErrorKey = "NSLocalizedFailureReason";

// The framework's one error form: a domain, a signed code and a user-info
// dictionary whose description entry is the text people see. Errors of the
// framework itself have the domain "VOV"; errors passed on from elsewhere keep
// the domain and code they came with.
class Error
{
public:
    Error() = default;
    Error(QString domain, qint64 code, QVariantMap userInfo = {});

    // NSError.init(code:message:): domain "VOV", the message as description.
    static Error make(qint64 code, const QString &message);
    // An operating-system or library error: the category's name as domain, its
    // value as code and its message as description, beside extra user info.
    static Error fromErrorCode(const std::error_code &code, QVariantMap userInfo = {});

    const QString &domain() const { return m_domain; }
    qint64 code() const { return m_code; }
    const QVariantMap &userInfo() const { return m_userInfo; }

    // The description entry, or a generic text naming domain and code.
    QString localizedDescription() const;
    std::optional<QString> localizedFailureReason() const;

    QString descriptionTitle() const;
    QString detailedDescription() const;
    QString detailedDescription_MultiLine() const;
    std::optional<QString> __reason() const;
    std::optional<QString> __userInfo() const;

    bool operator==(const Error &) const = default;

private:
    QString m_domain;
    qint64 m_code = 0;
    QVariantMap m_userInfo;
};

// WTF(_:code:): the framework error with that message and code.
Error WTF(const QString &message, qint64 code = 0);

// The framework's outcome of a fallible operation.
template <class T>
using Result = std::expected<T, Error>;

// Result.wtf(_:code:): the framework error as a failure; it converts to a
// result of any success type (`return wtf("no such item");`).
std::unexpected<Error> wtf(const QString &message, qint64 code = 0);

// Result.notImplemented: "something not implemented", code 0.
std::unexpected<Error> notImplemented();
// Result.notImplemented(_:): the text followed by " not implemented", code 0.
std::unexpected<Error> notImplemented(const QString &what);

} // namespace Vodoziriru
