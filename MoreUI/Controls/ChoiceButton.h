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

protected:
    void nextCheckState() override { }
    void keyPressEvent(QKeyEvent *event) override; // the arrows within the group
};

} // namespace MoreUI
