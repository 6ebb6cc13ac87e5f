#pragma once

class QWidget;

namespace Tavelune {

// Centres the window on the available part of its screen (else the primary
// screen), shifted by the offsets; a positive offsetY moves it up. Without a
// screen the window stays where it is.
void centerWindow(QWidget &window, double offsetX, double offsetY);

} // namespace Tavelune
