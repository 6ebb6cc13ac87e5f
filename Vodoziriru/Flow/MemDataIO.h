#pragma once

#include "Vodoziriru/Flow/IO.h"

namespace Vodoziriru::Flow {

// How in-memory data reads its content once and writes it back: the same pair
// of functions as a document's IO.
template <class T> using MemDataIO = IO<T>;

} // namespace Vodoziriru::Flow
