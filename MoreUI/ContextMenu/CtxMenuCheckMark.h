#pragma once

class QWidget;

namespace MoreUI {

// The leading part of a check-mark row: the check mark in an 18-point frame
// when checked, otherwise a blank 27 points wide.
QWidget *ctxMenuCheckMark(bool checked);

} // namespace MoreUI
