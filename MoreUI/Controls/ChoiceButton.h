#pragma once

#include <QAbstractButton>

class QButtonGroup;

namespace MoreUI {

// One option of an exclusive choice whose owner keeps the choice: a click (by
// the pointer, Space or an assistive tool's default action) only reports
// `clicked`, and the owner marks the chosen option with setChecked(). Read by
// assistive tools as a radio button, checked while it is the choice. Options
// put in one QButtonGroup make one Tab stop; the arrows move between them and
// choose the option they come to (it reports `clicked`).
class ChoiceButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ChoiceButton(QWidget *parent = nullptr);

    // While no option of `group` has the focus, Tab reaches the group at its
    // checked option (the first when none is checked).
    static void placeTabStop(const QButtonGroup &group);

    // For a button that acts as an option but draws as another kind of button
    // (checkable, its check state left to its owner): read as a radio button,
    // checked while it is the choice. Call once the button is made.
    static void makeAccessibleOption(QAbstractButton &option);
    // The arrows within the option's group, as an option takes them: true
    // when `event` was one of them and has been handled.
    static bool stepWithinGroup(QAbstractButton &option, QKeyEvent &event);
    // Whether `widget` is an option whose group takes the arrows.
    static bool takesArrows(const QWidget &widget);

protected:
    void nextCheckState() override { }
    void keyPressEvent(QKeyEvent *event) override; // the arrows within the group
};

} // namespace MoreUI
