#pragma once

#include "Vodoziriru/System/Bundle.h"

#include <QString>

namespace Tavelune {

// The text stored under `key` in the bundle's information dictionary, as it
// stands; the warning sign "⚠️" when the key is absent or holds no text.
QString infoString(const Vodoziriru::Bundle &bundle, const QString &key);

} // namespace Tavelune
