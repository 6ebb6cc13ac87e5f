/*
 * Creates the shared switches on first use, for the whole process.
 */
#include "Tavelune/Timer/LabFeatures.h"

namespace Tavelune {

LabFeatures &LabFeatures::shared()
{
    static LabFeatures instance;
    return instance;
}

} // namespace Tavelune
