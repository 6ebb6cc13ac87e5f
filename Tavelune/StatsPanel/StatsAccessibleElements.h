#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>

namespace Tavelune {

// One painted element of a card (a bar, a day cell, a figure) as assistive
// technologies see it. None is a range, so its accessible name says the value
// after the name ("Focus, 55 minutes"); the value alone stays its Value text.
struct StatsAccessibleElement
{
    QAccessible::Role role = QAccessible::StaticText;
    QString name;
    QString value;
    QString hint;
    QRect rect; // in the widget's coordinates
    bool selectable = false;
    bool selected = false;
    bool activatable = false; // offers the press action
};

// Mixed into a painted widget whose elements become its accessible children;
// they are read afresh at every query, so they always show what is painted,
// and each repaint tells assistive technologies of the elements whose names changed.
class StatsAccessibleElements
{
public:
    virtual ~StatsAccessibleElements() = default;
    virtual int accessibleElementCount() const = 0;
    virtual StatsAccessibleElement accessibleElement(int index) const = 0;
    virtual void activateAccessibleElement(int) { }

    // Lets Qt build the widgets' interfaces with their element children; once per process.
    static void installFactory();
};

} // namespace Tavelune
