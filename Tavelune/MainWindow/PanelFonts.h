#pragma once

#include <QFont>

namespace Tavelune::PanelFonts {

// The faces of the main panel at sizes in the panel's points, which are
// logical pixels: the desktop's point-to-pixel ratio must not grow the panel.
QFont text(qreal points, QFont::Weight weight = QFont::Normal);
QFont digits(qreal points, QFont::Weight weight = QFont::Normal);

// The small title over each figure of the panel: 9 points semibold, spaced 0.4.
QFont title();

} // namespace Tavelune::PanelFonts
