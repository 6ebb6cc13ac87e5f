/*
 * Gives each application state a fixed word, which the audio rules use as a reason; a value
 * outside the enum gives a null string.
 */
#include "Tavelune/Timer/AppState.h"

namespace Tavelune {

using namespace Qt::StringLiterals;

QString appStateName(AppState state)
{
    switch (state) {
    case AppState::idle:
        return u"idle"_s;
    case AppState::going:
        return u"going"_s;
    case AppState::paused:
        return u"paused"_s;
    case AppState::timeExpired:
        return u"timeExpired"_s;
    }
    return {};
}

} // namespace Tavelune
