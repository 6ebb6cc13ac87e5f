#pragma once

#include <QString>

#include <array>

namespace Tavelune {

// A named band of binaural beat frequencies. The binaural tile is titled after
// the preset nearest to the chosen beat, and the beat picker offers the four.
struct BinauralPreset
{
    int hz = 0;
    QString titleKey; // the preset's name
    QString hintKey; // a format text taking the beat in Hz

    bool operator==(const BinauralPreset &) const = default;

    // Rest, calm, work and deep, by rising frequency.
    static const std::array<BinauralPreset, 4> &all();
    // The preset whose frequency lies nearest; a tie keeps the lower preset.
    static const BinauralPreset &nearest(int hz);
};

} // namespace Tavelune
