#pragma once

#include <QString>

namespace LoFiPlayerKit {

// The text of a string-table key of the stream forms; their keys are the
// English texts themselves.
QString lofiText(const char *key);

} // namespace LoFiPlayerKit
