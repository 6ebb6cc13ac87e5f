/*
 * Holds the bus's single map of subjects, created on first call.
 */
#include "Tavelune/Timer/AppSignalBus.h"

namespace Tavelune {

std::unordered_map<std::type_index, std::any> &AppSignalBus::registry()
{
    static std::unordered_map<std::type_index, std::any> subjects;
    return subjects;
}

} // namespace Tavelune
