#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace LoFiPlayerKit {

// The player's volume as stored between runs ("LoFiPlayer.LastVolume_v1", a
// whole number kept as a double) and as read back.
namespace PlayerVolume {

inline constexpr int defaultVolume = 50;
QString storageKey();

// The volume a stored value gives: rounded half away from zero and clamped to
// 0...100; a value that is not a finite number gives the default. Nothing
// stored gives nothing.
std::optional<int> restored(const QVariant &stored);

} // namespace PlayerVolume

} // namespace LoFiPlayerKit
