#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <QJsonValue>
#include <QString>

#include <optional>

namespace Tavelune {

// What a user can do to a countdown besides Start/Pause. Performing one plays
// its click (when button sounds are on) and sends its signal on the application
// signal bus; the main view model does the work when the signal arrives.
enum class TimerControlAction { reset, plus5, minus5, stop, restart };

class AudioPlayer;
struct ConfigFile;

// Main thread. With the stored settings and the shared short-sound player.
void perform(TimerControlAction action);
void perform(TimerControlAction action, const ConfigFile &config, AudioPlayer &player);

// The case name ("reset", "plus5", ...).
QString toString(TimerControlAction action);

// Encoded as an object with the case name as its one key and an empty object as
// value: {"stop":{}}.
QJsonValue toJson(TimerControlAction action);
Vodoziriru::Result<void> fromJson(const QJsonValue &json, TimerControlAction &out);

} // namespace Tavelune
