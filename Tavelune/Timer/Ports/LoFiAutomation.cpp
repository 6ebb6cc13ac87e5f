/*
 * Turns actions into text and back; parsing compares against toString(), so both directions share
 * one spelling.
 */
#include "Tavelune/Timer/Ports/LoFiAutomation.h"

namespace Tavelune {

using namespace Qt::StringLiterals;

QString toString(LoFiAutomation::Action value)
{
    switch (value) {
    case LoFiAutomation::Action::pause:
        return u"pause"_s;
    case LoFiAutomation::Action::resume:
        return u"resume"_s;
    case LoFiAutomation::Action::keep:
        return u"keep"_s;
    }
    // Reached only by a value outside the enum, which gives a null string.
    return {};
}

LoFiAutomation::Action fromString(const QString &text, LoFiAutomation::Action fallback)
{
    for (const auto action :
        { LoFiAutomation::Action::pause, LoFiAutomation::Action::resume, LoFiAutomation::Action::keep }) {
        // The match is exact and case-sensitive: "Pause" gives the fallback.
        if (toString(action) == text)
            return action;
    }
    return fallback;
}

} // namespace Tavelune
