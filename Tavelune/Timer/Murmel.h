/*
 * Defines the ambient sounds by their stored codes, and separately the array that gives their
 * order.
 */
#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <QJsonValue>

#include <array>

namespace Tavelune {

// The ambient sounds of the catalogue, in catalogue order, by their stored codes.
enum class Murmel : int {
    // Settings are stored with these numbers, so an existing sound must keep its own. Gaps and
    // order do not matter here.
    clock = 0,
    rain = 1,
    fire = 4,
    water = 5,
    day = 7,
    night = 8,
    river = 9,
    space = 10,
    train = 11,
    farm = 12,
    chimes = 14,
    thunder = 15,
    whiteNoise = 18,
    pinkNoise = 20,
    brownNoise = 19,
    binaural = 3,
};

// completeList() and the JSON reading work from this array, so a new sound must be added here too
// and the size raised with it. A size larger than the list would fill the rest with code 0, clock.
inline constexpr std::array<Murmel, 16> allMurmels {
    Murmel::clock,
    Murmel::rain,
    Murmel::fire,
    Murmel::water,
    Murmel::day,
    Murmel::night,
    Murmel::river,
    Murmel::space,
    Murmel::train,
    Murmel::farm,
    Murmel::chimes,
    Murmel::thunder,
    Murmel::whiteNoise,
    Murmel::pinkNoise,
    Murmel::brownNoise,
    Murmel::binaural,
};

QJsonValue toJson(Murmel value);
Vodoziriru::Result<void> fromJson(const QJsonValue &json, Murmel &out);

} // namespace Tavelune
