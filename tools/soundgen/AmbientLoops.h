#pragma once

#include <string>

namespace soundgen {

// Renders the twelve ambient loops into `dir` as 16-bit stereo 44100 Hz WAV
// files of 24 s, each seamless when played round: continuous beds are rendered
// a second longer and their ends crossfaded, and events (ticks, drops, chirps,
// waves) are placed on a circle, so a tail that runs past the end continues at
// the start. Every loop is brought to a common loudness, its peak at most -1 dBFS.
bool renderAmbientLoops(const std::string &dir);

} // namespace soundgen
