/*
 * Composes accessible names from a label and a value, and writes names and descriptions only when
 * they differ from what the widget has.
 */
#include "MoreUI/Helpers/AccessibleValueText.h"

#include "MoreUI/Helpers/AccessibleNotice.h"

#include <QAccessible>
#include <QWidget>

namespace MoreUI {

QString accessibleNameWithValue(const QString &label, const QString &value)
{
    // An empty part takes the comma with it: "Project" with no value stays "Project".
    if (value.isEmpty())
        return label;
    if (label.isEmpty())
        return value;
    return label + QStringLiteral(", ") + value;
}

void setAccessibleNameIfNew(QWidget &widget, const QString &name)
{
    if (widget.accessibleName() != name)
        widget.setAccessibleName(name);
}

void setAccessibleDescriptionIfNew(QWidget &widget, const QString &description)
{
    if (widget.accessibleDescription() != description)
        widget.setAccessibleDescription(description);
}

void setAccessibleLabelAndValue(QWidget &widget, const QString &label, const QString &value)
{
    const QString name = accessibleNameWithValue(label, value);
    if (widget.accessibleName() == name)
        return;
    widget.setAccessibleName(name); // which tells assistive technologies
    QAccessibleEvent renamed(&widget, QAccessible::NameChanged);
    // Only the observer is told here; sending the event through Qt as well would announce the name
    // twice.
    noteAccessibility(renamed);
}

} // namespace MoreUI
