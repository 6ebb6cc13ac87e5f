#include "Vodoziriru/Extensions/CharacterSet+AllCharacters.h"

namespace Vodoziriru {

std::vector<Character> allCharacters(const CharacterSet &set)
{
    // The set keeps its members as sorted ranges, so walking them lists the
    // members in code-point order without testing every code point of a plane.
    std::vector<Character> out;
    for (const CharacterSet::ScalarRange &r : set.ranges()) {
        for (char32_t c = r.first; c <= r.last; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF) {
                c = 0xDFFF;
                continue;
            }
            out.push_back(Character::fromScalar(c));
        }
    }
    return out;
}

} // namespace Vodoziriru
