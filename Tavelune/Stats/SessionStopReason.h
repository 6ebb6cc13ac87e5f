#pragma once

#include <QAnyStringView>
#include <QString>

#include <optional>

namespace Tavelune {

// Why a session stopped. `auto_` is spelled with a trailing underscore because
// `auto` is a keyword.
enum class SessionStopReason { manual, auto_, appClosed, reset };

inline QString toString(SessionStopReason reason)
{
    switch (reason) {
    case SessionStopReason::manual:
        return QStringLiteral("manual");
    case SessionStopReason::auto_:
        return QStringLiteral("auto");
    case SessionStopReason::appClosed:
        return QStringLiteral("app_closed");
    case SessionStopReason::reset:
        return QStringLiteral("reset");
    }
    return {};
}

// Exact, case-sensitive match of the stored text; nothing for any other text.
inline std::optional<SessionStopReason> sessionStopReasonFromRaw(QAnyStringView text)
{
    if (text == u"manual")
        return SessionStopReason::manual;
    if (text == u"auto")
        return SessionStopReason::auto_;
    if (text == u"app_closed")
        return SessionStopReason::appClosed;
    if (text == u"reset")
        return SessionStopReason::reset;
    return std::nullopt;
}

inline SessionStopReason fromString(QStringView text, SessionStopReason fallback)
{
    return sessionStopReasonFromRaw(text).value_or(fallback);
}

} // namespace Tavelune
