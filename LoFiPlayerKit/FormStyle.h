#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

namespace LoFiPlayerKit {

// Colours and fonts of the stream forms, taken from the widget's palette:
// surfaces are the text colour at low opacity, so they read on the page's
// dark video backdrop and on a light window alike.
struct FormStyle
{
    QColor text;
    QColor secondaryText;
    QColor error;
    QColor valid;
    QColor warning;

    static FormStyle from(const QPalette &palette);

    // The text colour at `opacity`.
    QColor surface(qreal opacity) const;
    // The system font, `size` logical pixels high.
    static QFont font(qreal size, QFont::Weight weight = QFont::Normal);
};

} // namespace LoFiPlayerKit
