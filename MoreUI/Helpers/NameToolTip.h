#pragma once

#include <QString>

class QWidget;

namespace MoreUI {

// Names a control whose tooltip says just what its name says (an icon
// button's "Close" or "Menu"). The text is its accessible name and shows as
// its tooltip while the pointer rests on it, but is kept out of its toolTip
// property, which Qt also reads as the accessible description: a screen
// reader then says it once.
void setNameWithToolTip(QWidget &widget, const QString &text);

// The tooltip the widget shows: the one set above, else its toolTip property.
QString shownToolTip(const QWidget &widget);

} // namespace MoreUI
