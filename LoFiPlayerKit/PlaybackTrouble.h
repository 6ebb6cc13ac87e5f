#pragma once

#include <optional>

namespace LoFiPlayerKit {

// Why streamed music cannot play: the web player reported an error (with its
// code when it gave one), the computer went offline, or the video service
// stopped answering.
struct PlaybackTrouble
{
    enum class Kind { playerError, offline, youtubeUnreachable };

    Kind kind = Kind::playerError;
    std::optional<int> code; // playerError only

    static PlaybackTrouble playerError(std::optional<int> code) { return { Kind::playerError, code }; }
    static PlaybackTrouble offline() { return { Kind::offline, std::nullopt }; }
    static PlaybackTrouble youtubeUnreachable() { return { Kind::youtubeUnreachable, std::nullopt }; }

    bool operator==(const PlaybackTrouble &) const = default;
};

} // namespace LoFiPlayerKit
