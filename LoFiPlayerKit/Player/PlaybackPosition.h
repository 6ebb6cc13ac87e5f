#pragma once

#include <QString>

namespace LoFiPlayerKit {

// Where the page's player was at its last report.
struct PlaybackPosition
{
    QString videoId; // a valid video identifier
    double seconds = 0; // finite, not negative
    bool isLive = false;

    friend bool operator==(const PlaybackPosition &, const PlaybackPosition &) = default;
};

} // namespace LoFiPlayerKit
