#pragma once

#include <QString>

class QWidget;

namespace MoreUI {

// Qt's AT-SPI bridge hands a screen reader an element's value only through the
// numeric Value interface of a range; the textual value of any other element
// (a button, a menu face, a painted figure) would go unheard. Such an element
// says its value in its name, after its label: "Project, Free Flow".
QString accessibleNameWithValue(const QString &label, const QString &value);

// Gives the widget the accessible name, or the description; Qt tells
// assistive technologies of every one it is given, so one the widget has
// already is not given again.
void setAccessibleNameIfNew(QWidget &widget, const QString &name);
void setAccessibleDescriptionIfNew(QWidget &widget, const QString &description);

// Names the widget by its label and value. A name that changes is announced to
// assistive technologies as a name change; setting the same name again is not.
void setAccessibleLabelAndValue(QWidget &widget, const QString &label, const QString &value);

} // namespace MoreUI
