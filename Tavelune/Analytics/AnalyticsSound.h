#pragma once

#include "Tavelune/Timer/Murmel.h"

#include <QString>

#include <array>
#include <optional>

namespace Tavelune {

// An ambient sound as the usage analytics names it: the catalogue's sixteen
// sounds in catalogue order. The texts are what is stored and sent.
enum class AnalyticsSound {
    clock,
    rain,
    fire,
    water,
    day,
    night,
    river,
    space,
    train,
    farm,
    chimes,
    thunder,
    whiteNoise,
    pinkNoise,
    brownNoise,
    binaural,
};

QString toString(AnalyticsSound sound);
// The sound a stored text names, or nothing.
std::optional<AnalyticsSound> analyticsSound(const QString &text);
// The sound at the same place of the catalogue.
AnalyticsSound analyticsSound(Murmel murmel);

} // namespace Tavelune
