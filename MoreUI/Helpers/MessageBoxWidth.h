#pragma once

class QMessageBox;

namespace MoreUI {

// Gives a message box a width that suits its text. Left to itself a box is as
// wide as its first line unwrapped, so a short question over a long
// explanation wraps the explanation every few words. Its texts are given at
// least the width of the longer one unwrapped, up to about sixty of their
// characters a line (and never more than half the screen), and no more. Call it once the texts are set.
void fitMessageBoxWidth(QMessageBox &box);

} // namespace MoreUI
