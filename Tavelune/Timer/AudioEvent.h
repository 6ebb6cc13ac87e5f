#pragma once

#include "Tavelune/MainWindow/BottomPanel.h"
#include "Tavelune/Timer/AppState.h"

#include <QString>

namespace Tavelune {

// What happened that the audio rules may react to: a kind plus its payload; the
// fields a kind does not use keep their defaults.
struct AudioEvent
{
    enum class Kind {
        appState, // the application state changed
        panel, // the bottom panel changed to a page
        userTransport, // the user played or paused the streaming player
        userToggledSounds, // the sounds on/off command
        tilesEdited, // the user edited a tile in the sound panel
        timerFadeOut, // the countdown reached its fade-out point
    };

    Kind kind = Kind::timerFadeOut;
    AppState state = AppState::idle; // appState
    BottomPanel page = BottomPanel::none; // panel
    bool play = false; // userTransport
    QString source; // userTransport: where the play or pause came from

    bool operator==(const AudioEvent &) const = default;

    static AudioEvent appState(AppState state) { return { Kind::appState, state }; }
    static AudioEvent panel(BottomPanel page) { return { Kind::panel, AppState::idle, page }; }
    static AudioEvent userTransport(bool play, const QString &source)
    {
        return { Kind::userTransport, AppState::idle, BottomPanel::none, play, source };
    }
    static AudioEvent userToggledSounds() { return { Kind::userToggledSounds }; }
    static AudioEvent tilesEdited() { return { Kind::tilesEdited }; }
    static AudioEvent timerFadeOut() { return { Kind::timerFadeOut }; }
};

} // namespace Tavelune
