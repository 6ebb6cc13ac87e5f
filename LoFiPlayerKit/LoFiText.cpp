#include "LoFiPlayerKit/LoFiText.h"

namespace LoFiPlayerKit {

// The one place where the forms meet the string tables: until the shared
// lookup is part of the UI kit, the key (the English text) is shown.
QString lofiText(const char *key)
{
    return QString::fromUtf8(key);
}

} // namespace LoFiPlayerKit
