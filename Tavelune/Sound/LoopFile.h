#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace Tavelune {

// The samples of a loop file: a WAV file of 16-bit stereo PCM at 44100 Hz,
// interleaved left, right. Any other file, an empty or a truncated one, is none.
std::optional<std::vector<qint16>> readLoopFile(const QString &path);

} // namespace Tavelune
