#pragma once

#include "Vodoziriru/Extensions/Error.h"
#include "Vodoziriru/Extensions/JsonOutputFormatting.h"

#include <QByteArray>
#include <QJsonValue>

namespace Vodoziriru {

// JSON text (UTF-8) of a value, any JSON value at the top level. Integers are
// written without a fraction, other numbers in their shortest round-trip form.
// A non-finite number fails with an invalidValue encoding error naming its path.
// The same layout, written value by value, is JsonTextWriter's.
Result<QByteArray> writeJson(const QJsonValue &value, JsonOutputFormatting formatting = {});

} // namespace Vodoziriru
