/*
 * Decides, from the type and state of the focused widget, whether a key belongs to that widget or
 * is left to the window. focusedControlTakesKey() rules out missing and disabled widgets and held
 * Ctrl or Meta, then tries text fields, buttons, sliders, item views and combo boxes in turn; the
 * first kind that matches gives the answer.
 */
#include "MoreUI/Helpers/FocusedControlKeys.h"

#include "MoreUI/Controls/ChoiceButton.h"
#include "MoreUI/Controls/CompactSlider.h"
#include "MoreUI/Helpers/AccessibleTab.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <initializer_list>

namespace MoreUI {

namespace {

bool keyIsOneOf(int key, std::initializer_list<int> keys)
{
    for (const int k : keys)
        if (k == key)
            return true;
    return false;
}

bool isArrowKey(int key)
{
    return keyIsOneOf(key, { Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down });
}

bool isPagingKey(int key)
{
    return keyIsOneOf(key, { Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown });
}

constexpr char returnPressesProperty[] = "MoreUI.returnPresses";

bool isPressKey(int key)
{
    return keyIsOneOf(key, { Qt::Key_Space, Qt::Key_Select, Qt::Key_Return, Qt::Key_Enter });
}

bool buttonTakesKey(const QAbstractButton &button, int key)
{
    if (key == Qt::Key_Space || key == Qt::Key_Select)
        return true;
    // An option of a group or a tab of a tab list walks its row by the arrows.
    if (isArrowKey(key) && (ChoiceButton::takesArrows(button) || isAccessibleTab(button)))
        return true;
    if ((key == Qt::Key_Home || key == Qt::Key_End) && isAccessibleTab(button))
        return true;
    // Return on a checkable button is claimed just when setReturnPresses() has marked it; a plain
    // push button claims it unasked.
    const bool returnKey = key == Qt::Key_Return || key == Qt::Key_Enter;
    return returnKey && (!button.isCheckable() || button.property(returnPressesProperty).toBool());
}

} // namespace

bool takesText(const QWidget *widget)
{
    // The first matching type settles it, so a read-only field answers false. A null widget fails
    // every cast and gives false too, which lets the caller pass a parent that may not exist.
    if (const auto *line = qobject_cast<const QLineEdit *>(widget))
        return !line->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(widget))
        return !text->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return !plain->isReadOnly();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(widget))
        return !spin->isReadOnly();
    return false;
}

bool focusedControlTakesKey(const QWidget *focus, int key, Qt::KeyboardModifiers modifiers)
{
    // Shift and Alt do not rule a key out: Shift+Left in a text field is still the field's.
    if (!focus || !focus->isEnabled() || (modifiers & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    // A spin box's line edit answers for the box.
    if (takesText(focus) || takesText(focus->parentWidget()))
        return key == Qt::Key_Space || isArrowKey(key) || isPagingKey(key);
    if (const auto *button = qobject_cast<const QAbstractButton *>(focus))
        return buttonTakesKey(*button, key);
    // Claims the arrows alone, so Home, End and the page keys stay with the window here, unlike
    // for other sliders.
    if (qobject_cast<const CompactSlider *>(focus))
        return isArrowKey(key);
    if (qobject_cast<const QAbstractSlider *>(focus))
        return isArrowKey(key) || isPagingKey(key);
    if (qobject_cast<const QAbstractItemView *>(focus))
        return isArrowKey(key) || isPagingKey(key) || isPressKey(key);
    // Return is left out here, though an item view claims it.
    if (qobject_cast<const QComboBox *>(focus))
        return isArrowKey(key) || isPagingKey(key) || key == Qt::Key_Space;
    return false;
}

void setReturnPresses(QWidget &button)
{
    button.setProperty(returnPressesProperty, true);
}

} // namespace MoreUI
