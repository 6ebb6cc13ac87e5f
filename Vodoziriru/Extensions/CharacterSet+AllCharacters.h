#pragma once

#include "Vodoziriru/Extensions/Character.h"
#include "Vodoziriru/Extensions/CharacterSet.h"

#include <vector>

namespace Vodoziriru {

// Every scalar value of the set, each as a one-scalar character, in ascending
// code-point order; surrogate code points are never listed.
std::vector<Character> allCharacters(const CharacterSet &set);

} // namespace Vodoziriru
