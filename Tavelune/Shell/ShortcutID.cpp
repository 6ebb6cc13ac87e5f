/*
 * Converts shortcut identifiers to their case names and back through one array indexed by the
 * enum's value, so the names must stand in the enum's order.
 */
#include "Tavelune/Shell/ShortcutID.h"

#include <array>

namespace Tavelune {

namespace {

constexpr std::array shortcutNames { "timerStartPause", "timerStop", "timerRestart", "timerModeSwitch",
    "timerPlus5", "timerMinus5", "timerPlus5Window", "timerMinus5Window", "timerHideWindow",
    "audioLoFiPlayPause", "audioPrevTrack", "audioNextTrack", "audioPlaylist", "audioFavorite", "audioBack15",
    "audioForward15", "audioFromStart", "audioFaster", "audioSlower", "audioSounds", "audioMute", "viewLoFi",
    "viewSounds", "viewStats", "projectChipLeft", "projectChipRight", "projectUp", "projectDown",
    "globalToggleWindow" };

// Stops the build when a case lacks its name, as long as globalToggleWindow stays the last case.
// It compares counts only: two swapped names still compile.
static_assert(shortcutNames.size() == size_t(ShortcutID::globalToggleWindow) + 1);

} // namespace

QString shortcutIDName(ShortcutID id)
{
    return QString::fromLatin1(shortcutNames.at(size_t(id)));
}

std::optional<ShortcutID> shortcutIDFromString(const QString &text)
{
    // The match is exact and case-sensitive, and the position found is the enum's value:
    // "timerStop" at index 1 gives ShortcutID(1).
    for (size_t i = 0; i < shortcutNames.size(); ++i) {
        if (text == QLatin1String(shortcutNames[i]))
            return ShortcutID(i);
    }
    return std::nullopt;
}

} // namespace Tavelune
