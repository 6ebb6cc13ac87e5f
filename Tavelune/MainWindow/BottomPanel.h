#pragma once

#include <QString>

namespace Tavelune {

// The page shown under the timer: none, statistics, ambient sound ("murmel") or streamed music.
enum class BottomPanel { none, stats, murmel, lofi };

QString toString(BottomPanel value);
BottomPanel fromString(const QString &text, BottomPanel fallback);

} // namespace Tavelune
