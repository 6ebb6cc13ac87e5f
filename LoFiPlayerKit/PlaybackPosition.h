#pragma once

#include <QString>

#include <optional>

namespace LoFiPlayerKit {

// Where the page last said it was: a valid video id, a finite time of at least
// zero seconds, and whether the video is a live stream.
struct PlaybackPosition
{
    QString videoId;
    double seconds = 0;
    bool isLive = false;

    bool operator==(const PlaybackPosition &) const = default;
};

// The whole second a rebuilt page starts the current video at: the position's
// seconds truncated when it belongs to that video, is not live and is at least
// 1 s in; otherwise 0 (a live stream restarts at its live edge).
int resumeSeconds(const std::optional<QString> &currentVideoId, const std::optional<PlaybackPosition> &position);

} // namespace LoFiPlayerKit
