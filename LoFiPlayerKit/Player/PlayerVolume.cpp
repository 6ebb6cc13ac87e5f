/*
 * Names the setting that holds the volume and turns its stored value into a whole number the
 * player accepts.
 */
#include "LoFiPlayerKit/Player/PlayerVolume.h"

#include <algorithm>
#include <cmath>

namespace LoFiPlayerKit::PlayerVolume {

QString storageKey()
{
    return QStringLiteral("LoFiPlayer.LastVolume_v1");
}

std::optional<int> restored(const QVariant &stored)
{
    if (!stored.isValid())
        return std::nullopt;
    const double value = stored.toDouble();
    if (!std::isfinite(value))
        return defaultVolume;
    // 49.5 gives 50, -3 gives 0 and 130 gives 100.
    return int(std::clamp(std::round(value), 0.0, 100.0));
}

} // namespace LoFiPlayerKit::PlayerVolume
