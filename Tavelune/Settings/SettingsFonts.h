#pragma once

#include <QFont>

namespace Tavelune::SettingsFonts {

// The text styles of the settings window, in its points.
QFont body(); // row titles
QFont subheadline(); // row subtitles, status lines
QFont headline(); // box titles, popover headings
QFont callout(); // help texts
QFont footnote(); // help footnotes

} // namespace Tavelune::SettingsFonts
