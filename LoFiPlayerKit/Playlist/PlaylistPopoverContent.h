#pragma once

#include "LoFiPlayerKit/LoFiClock.h"
#include "LoFiPlayerKit/Playlist/PlaylistPopoverAnchor.h"

#include <QUrl>

#include <functional>
#include <memory>

namespace LoFiPlayerKit {

class LoFiPlayerController;

// The player controller's playlist as a popover's content: a PlaylistView
// whose list is the controller's streams (a write stores the list), whose
// current row is the stream at the controller's current index, playing while
// the controller intends to play, and whose actions play, toggle, save and
// re-select through the controller. Called with the open view, it brings that
// view up to date. Links open with `openURL`, the desktop's handler when none.
PlaylistPopoverAnchor::ContentSupplier controllerPlaylist(std::weak_ptr<LoFiPlayerController> controller,
    std::shared_ptr<LoFiClock> clock = LoFiClock::system(), std::function<void(const QUrl &)> openURL = {});

} // namespace LoFiPlayerKit
