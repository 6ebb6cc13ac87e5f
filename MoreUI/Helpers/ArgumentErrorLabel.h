#pragma once

class QLabel;
class QString;
class QWidget;

namespace MoreUI {

// Shown in place of a decorative effect whose arguments cannot be used: the
// text in red, 25 points, centred over the view (or under its children when
// `onTop` is false).
QLabel *argumentErrorLabel(QWidget *view, const QString &text, bool onTop);

} // namespace MoreUI
