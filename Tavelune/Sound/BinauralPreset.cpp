/*
 * Holds the four beat presets and finds the one closest to a given frequency.
 */
#include "Tavelune/Sound/BinauralPreset.h"

namespace Tavelune {

using namespace Qt::StringLiterals;

const std::array<BinauralPreset, 4> &BinauralPreset::all()
{
    // Built once and kept until the program ends, so the references handed out by both functions
    // stay valid.
    static const std::array<BinauralPreset, 4> presets {
        BinauralPreset { 6, u"murmel_beat_rest"_s, u"murmel_beat_hint_rest.%lld"_s },
        BinauralPreset { 10, u"murmel_beat_calm"_s, u"murmel_beat_hint_calm.%lld"_s },
        BinauralPreset { 20, u"murmel_beat_work"_s, u"murmel_beat_hint_work.%lld"_s },
        BinauralPreset { 40, u"murmel_beat_deep"_s, u"murmel_beat_hint_deep.%lld"_s },
    };
    return presets;
}

const BinauralPreset &BinauralPreset::nearest(int hz)
{
    // In 64 bits the distance of any int to a preset cannot overflow.
    const auto distance = [hz](const BinauralPreset &preset) {
        const qint64 d = qint64(hz) - qint64(preset.hz);
        return d < 0 ? -d : d;
    };
    const BinauralPreset *best = &all().front();
    qint64 bestDistance = distance(*best);
    for (const BinauralPreset &preset : all()) {
        // The strict comparison keeps the earlier preset on a tie, so the rising order matters: 15
        // is 5 away from both 10 and 20 and gives 10.
        if (const qint64 d = distance(preset); d < bestDistance) {
            best = &preset;
            bestDistance = d;
        }
    }
    return *best;
}

} // namespace Tavelune
