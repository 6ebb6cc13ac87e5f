#pragma once

namespace Tavelune {

// Debug builds only: TAVELUNE_LOFI_ENDPOINT, a base address ("http://127.0.0.1:8123"),
// sends every request of the streaming player (player script, embedded player,
// thumbnails, titles, the connection probe) there instead, so the program runs
// against a local stand-in of the video service. Release builds ignore it.
void applyLoFiEndpointOverride();

// Whether this build reads TAVELUNE_LOFI_ENDPOINT.
#ifdef NDEBUG
inline constexpr bool loFiEndpointOverrideRead = false;
#else
inline constexpr bool loFiEndpointOverrideRead = true;
#endif

} // namespace Tavelune
