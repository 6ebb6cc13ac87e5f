/*
 * Keeps the running passes of a thread as a stack linked through m_previous, so scopes must end in
 * reverse order of creation.
 */
#include "Vodoziriru/Extensions/JsonDateStrategy.h"

namespace Vodoziriru {

static thread_local JsonCodingScope *t_scope = nullptr;

JsonDateStrategy currentJsonDateStrategy()
{
    return t_scope ? t_scope->dates() : JsonDateStrategy::secondsSinceReferenceDate;
}

JsonCodingScope::JsonCodingScope(JsonDateStrategy dates)
    : m_dates(dates)
    , m_previous(t_scope)
{
    t_scope = this;
}

JsonCodingScope::~JsonCodingScope()
{
    t_scope = m_previous;
}

std::optional<Error> JsonCodingScope::takeEncodingFailure()
{
    // The exchange empties the slot, so a later failure can be recorded again.
    return std::exchange(m_failure, std::nullopt);
}

void reportJsonEncodingFailure(Error error)
{
    if (t_scope && !t_scope->m_failure)
        t_scope->m_failure = std::move(error);
}

} // namespace Vodoziriru
