#pragma once

#include "LoFiPlayerKit/LoFiEndpoints.h"

#include <QString>

namespace LoFiPlayerKit {

// The player page for one load of the web view: the embedded player of
// `videoId` (a valid identifier), never starting by itself, at `startSeconds`
// when that is 1 or more, with the YouTube controls reachable by the pointer
// when `hoverEnabled` and muted on its ready event when `muted`. The page is
// loaded with `endpoints.pageOrigin` as its address.
QString makePageHTML(const QString &videoId, bool hoverEnabled, bool muted, int startSeconds,
                     const LoFiEndpoints &endpoints = LoFiEndpoints::current());

} // namespace LoFiPlayerKit
