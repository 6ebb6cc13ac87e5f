#pragma once

#include <QString>

#include <optional>

namespace Tavelune {

// Every keyboard shortcut of the program, in the order the shortcuts are listed.
enum class ShortcutID {
    timerStartPause,
    timerStop,
    timerRestart,
    timerModeSwitch,
    timerPlus5,
    timerMinus5,
    timerPlus5Window,
    timerMinus5Window,
    timerHideWindow,
    audioLoFiPlayPause,
    audioPrevTrack,
    audioNextTrack,
    audioPlaylist,
    audioFavorite,
    audioBack15,
    audioForward15,
    audioFromStart,
    audioFaster,
    audioSlower,
    audioSounds,
    audioMute,
    viewLoFi,
    viewSounds,
    viewStats,
    projectChipLeft,
    projectChipRight,
    projectUp,
    projectDown,
    globalToggleWindow,
};

// The case name ("timerStartPause", ...). (Not toString: one found by argument
// lookup would stop QCOMPARE from printing identifiers.)
QString shortcutIDName(ShortcutID id);
// The identifier whose case name is `text`, or none.
std::optional<ShortcutID> shortcutIDFromString(const QString &text);

} // namespace Tavelune
