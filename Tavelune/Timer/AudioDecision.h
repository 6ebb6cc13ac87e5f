#pragma once

#include "Tavelune/MainWindow/BottomPanel.h"
#include "Tavelune/Sound/MurmelTilesSwitch.h"
#include "Tavelune/Timer/Ports/LoFiAutomation.h"

#include <QString>

#include <optional>

namespace Tavelune {

// What the audio rules decided: for ambient sound, the streaming player, the tiles
// and the bottom panel, with a short reason for the sounds and one for the player.
// The reasons explain the decision; they change nothing that is done.
struct AudioDecision
{
    enum class Sounds { play, stop, fadeOut, keep };

    struct Panel
    {
        enum class Kind { open, keep, close };

        Kind kind = Kind::keep;
        BottomPanel page = BottomPanel::none; // open

        bool operator==(const Panel &) const = default;

        static Panel open(BottomPanel page) { return { Kind::open, page }; }
        static Panel keep() { return {}; }
        static Panel close() { return { Kind::close }; }
    };

    Sounds sounds = Sounds::keep;
    QString soundsReason;
    LoFiAutomation::Action lofi = LoFiAutomation::Action::keep;
    QString lofiReason;
    std::optional<MurmelTilesSwitch::Outcome> tiles; // turnOff or turnOn, never openPanel
    Panel panel;
    bool markLoFiWanted = false;

    bool operator==(const AudioDecision &) const = default;
};

QString toString(AudioDecision::Sounds value);
AudioDecision::Sounds fromString(const QString &text, AudioDecision::Sounds fallback);

// The decision as it reads in logs, e.g. "sounds play (start), lofi keep (off)".
QString describe(const AudioDecision &decision);

} // namespace Tavelune
