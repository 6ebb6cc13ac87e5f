/*
 * Translates between sounds, their wire texts and catalogue entries, using the enum's value as the
 * index into both lists.
 */
#include "Tavelune/Analytics/AnalyticsSound.h"

#include <algorithm>

namespace Tavelune {

namespace {

// Must keep the enum's order: whiteNoise has value 12 and finds "white_noise" at index 12.
constexpr std::array<const char *, 16> wireNames { "clock", "rain", "fire", "water", "day", "night", "river",
    "space", "train", "farm", "chimes", "thunder", "white_noise", "pink_noise", "brown_noise", "binaural" };

} // namespace

QString toString(AnalyticsSound sound)
{
    return QString::fromLatin1(wireNames[std::size_t(sound)]);
}

std::optional<AnalyticsSound> analyticsSound(const QString &text)
{
    for (std::size_t i = 0; i < wireNames.size(); ++i)
        if (text == QLatin1String(wireNames[i]))
            return AnalyticsSound(i);
    return std::nullopt;
}

AnalyticsSound analyticsSound(Murmel murmel)
{
    const auto at = std::find(allMurmels.begin(), allMurmels.end(), murmel);
    // The position is cast as it is, so allMurmels must list its sounds in the enum's order.
    return AnalyticsSound(at - allMurmels.begin());
}

} // namespace Tavelune
