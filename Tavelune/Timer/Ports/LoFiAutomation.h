#pragma once

#include <QString>

namespace Tavelune {

// What the timer's audio rules ask of the streaming-music player.
struct LoFiAutomation
{
    enum class Action { pause, resume, keep };
};

QString toString(LoFiAutomation::Action value);
LoFiAutomation::Action fromString(const QString &text, LoFiAutomation::Action fallback);

} // namespace Tavelune
