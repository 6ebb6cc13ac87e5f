#pragma once

#include <QString>

namespace Tavelune {

// A figure of a clock or a countdown as "%02d" writes it. The texts of 0 to 99
// are made once and shared, so that showing a figure on a tick allocates nothing.
QString twoDigitFigure(int value);

} // namespace Tavelune
