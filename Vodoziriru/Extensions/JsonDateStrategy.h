#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <optional>

namespace Vodoziriru {

// How dates are written to and read from JSON. The top-level encode or decode
// call chooses it for the whole pass (see JsonCodingScope), so per-type coders
// keep their simple signatures.
enum class JsonDateStrategy {
    // A number: seconds since 2001-01-01T00:00:00Z. The default.
    secondsSinceReferenceDate,
    // Text in UTC with milliseconds: "2024-05-01T12:30:05.123Z"; reading requires a fraction.
    javaScriptISO8601,
    // Text in UTC with whole seconds: "2024-05-01T12:30:05Z"; a fraction is truncated on
    // writing and rejected on reading.
    iso8601,
};

// The strategy of the encode or decode pass running on this thread; the default
// strategy outside any pass.
JsonDateStrategy currentJsonDateStrategy();

// One encode or decode pass on this thread: sets the date strategy and collects
// the first value that per-type encoders could not express. Scopes nest; the
// previous one is restored on destruction.
class JsonCodingScope
{
public:
    explicit JsonCodingScope(JsonDateStrategy dates);
    ~JsonCodingScope();
    JsonCodingScope(const JsonCodingScope &) = delete;
    JsonCodingScope &operator=(const JsonCodingScope &) = delete;

    JsonDateStrategy dates() const { return m_dates; }
    // The first failure reported during this scope, if any.
    std::optional<Error> takeEncodingFailure();

private:
    friend void reportJsonEncodingFailure(Error error);

    JsonDateStrategy m_dates;
    std::optional<Error> m_failure;
    JsonCodingScope *m_previous;
};

// Called by an encoder that met a value JSON cannot hold (it writes null in its
// place); the innermost scope keeps the first such failure, outside any scope it is dropped.
void reportJsonEncodingFailure(Error error);

} // namespace Vodoziriru
