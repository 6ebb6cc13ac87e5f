#pragma once

class QWidget;

namespace MoreUI {

// Keeps `layer` covering its parent's whole rectangle, on top of the
// parent's other children or beneath them.
void followParentRect(QWidget *layer, bool onTop);

} // namespace MoreUI
