#pragma once

#include "Tavelune/Timer/Murmel.h"

#include <QString>

#include <optional>

namespace Tavelune {

// What the catalogue knows of each sound: its place, its loop file, its tile
// symbol and its title. Twelve sounds are looped files; the last four (the three
// noises and the binaural beat) are synthesized and have no file.

// The sound stored under `rawValue`; none for a code that names no sound.
std::optional<Murmel> murmelFromRawValue(int rawValue);
// The place in catalogue order, 0 to 15.
int position(Murmel murmel);
// The base name of the loop file; none for the synthesized sounds.
std::optional<QString> resourceName(Murmel murmel);
// The symbol name the tile is drawn with.
QString symbol(Murmel murmel);
// The string-table key of the title; for the binaural beat, the key of the
// preset nearest to the beat stored in the settings.
QString titleKey(Murmel murmel);
// The title in the current language.
QString title(Murmel murmel);

} // namespace Tavelune
