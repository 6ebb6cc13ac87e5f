#pragma once

#include <QFont>
#include <QPen>
#include <QString>

#include <initializer_list>

class QPainter;

namespace Tavelune::PanelFonts {

// The faces of the main panel at sizes in the panel's points, which are
// logical pixels: the desktop's point-to-pixel ratio must not grow the panel.
QFont text(qreal points, QFont::Weight weight = QFont::Normal);
QFont digits(qreal points, QFont::Weight weight = QFont::Normal);

// The small title over each figure of the panel: 9 points semibold, spaced 0.4.
QFont title();
qreal titleHeight();
// The widest of the titles of these string-table keys.
qreal widestTitle(std::initializer_list<QString> keys);
// Draws a title in the primary text colour on the top line, from `left` over `width`.
void paintTitle(QPainter &painter, qreal left, qreal width, const QString &text, Qt::Alignment horizontal);

// Gives the painter the view's own pen in `colour`: a pen made from a colour
// on each paint is allocated each time, a kept one only when it is recoloured.
void setPen(QPainter &painter, QPen &kept, const QColor &colour);

} // namespace Tavelune::PanelFonts
