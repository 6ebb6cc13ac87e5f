#pragma once

#include "Tavelune/Timer/TimeEndSound.h"

#include <QString>

#include <array>

namespace Tavelune {

// The end sound's name in the interface language.
QString title(TimeEndSound sound);

// The end sounds offered before the divider: all but "no sound".
inline constexpr std::array offeredTimeEndSounds { TimeEndSound::sound1, TimeEndSound::sound2,
    TimeEndSound::sound3, TimeEndSound::sound4, TimeEndSound::sound5 };

} // namespace Tavelune
