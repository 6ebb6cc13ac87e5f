#pragma once

#include <QAnyStringView>
#include <QString>

#include <optional>

namespace Tavelune {

// The state of a session: still timed, or how it closed. Cancelled sessions
// are kept but left out of the figures.
enum class SessionStatus { running, completed, shortened, cancelled };

inline QString toString(SessionStatus status)
{
    switch (status) {
    case SessionStatus::running:
        return QStringLiteral("running");
    case SessionStatus::completed:
        return QStringLiteral("completed");
    case SessionStatus::shortened:
        return QStringLiteral("shortened");
    case SessionStatus::cancelled:
        return QStringLiteral("cancelled");
    }
    return {};
}

// Exact, case-sensitive match of the stored text; nothing for any other text.
inline std::optional<SessionStatus> sessionStatusFromRaw(QAnyStringView text)
{
    if (text == u"running")
        return SessionStatus::running;
    if (text == u"completed")
        return SessionStatus::completed;
    if (text == u"shortened")
        return SessionStatus::shortened;
    if (text == u"cancelled")
        return SessionStatus::cancelled;
    return std::nullopt;
}

inline SessionStatus fromString(QStringView text, SessionStatus fallback)
{
    return sessionStatusFromRaw(text).value_or(fallback);
}

} // namespace Tavelune
