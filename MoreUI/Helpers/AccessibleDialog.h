#pragma once

class QDialogButtonBox;
class QMessageBox;

namespace MoreUI {

// Reads a message box as its texts and buttons. Its icon, a picture of the
// kind of message beside the text that says it, is left out: Qt reads it as a
// nameless image. Its button row reports the focus only while it has the
// focus itself: Qt's row passes its focus on to a button and then reports
// that button's focus as its own, so a screen reader would meet two focused
// objects. Call once the box is made.
void makeAccessibleMessageBox(QMessageBox &box);
// The button row of any other dialog, as above.
void makeAccessibleButtonRow(QDialogButtonBox &row);

} // namespace MoreUI
