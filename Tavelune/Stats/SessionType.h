#pragma once

#include <QAnyStringView>
#include <QString>

#include <optional>

namespace Tavelune {

// Whether a recorded countdown was a focus or a break. `break_` is spelled with
// a trailing underscore because `break` is a keyword.
enum class SessionType { work, break_ };

inline QString toString(SessionType type)
{
    return type == SessionType::work ? QStringLiteral("focus") : QStringLiteral("break");
}

// Exact, case-sensitive match of the stored text; nothing for any other text.
inline std::optional<SessionType> sessionTypeFromRaw(QAnyStringView text)
{
    if (text == u"focus")
        return SessionType::work;
    if (text == u"break")
        return SessionType::break_;
    return std::nullopt;
}

inline SessionType fromString(QStringView text, SessionType fallback)
{
    return sessionTypeFromRaw(text).value_or(fallback);
}

} // namespace Tavelune
