#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QMenu;

namespace LoFiPlayerKit {

class YouTubePlayerController;

// What the video menu needs beside the YouTube player controller: the player
// controller's own video and track steps, and how a link is opened.
struct VideoMenuContext
{
    // Used when the YouTube player controller names no video.
    std::optional<QString> currentVideoId;
    std::function<void(bool userInitiated)> prev;
    std::function<void(bool userInitiated)> next;
    // Hands a link to the browser; the desktop's default browser when unset.
    std::function<void(const QUrl &)> openURL;
};

// The menu of a secondary click on the locked video: seeking, speed, track
// steps, the watch-page link and unlocking the YouTube controls. Every item's
// enabled state is the state at the moment of building; seek items test their
// condition again when chosen. The items act on `player` while it exists.
std::unique_ptr<QMenu> makeVideoMenu(YouTubePlayerController &player, const VideoMenuContext &context);

} // namespace LoFiPlayerKit
