#pragma once

#include <QAccessible>

namespace MoreUI {

// Qt keeps the first accessible interface it made for an object. One that told
// assistive technologies something while it was being made, before its own
// factory applied, holds Qt's plain interface: this drops that interface unless
// it is an `Interface` already, so that the next query makes the factory's.
template <class Interface>
void dropPlainAccessible(QObject &object)
{
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(&object);
    if (made && !dynamic_cast<Interface *>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace MoreUI
