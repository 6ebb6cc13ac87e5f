#pragma once

#include <QList>
#include <Qt>

namespace Vodoziriru {

// Whether exactly a combination of the four command modifiers is held. They
// are walked in the order shift, command (Ctrl), control (Meta) and option
// (Alt); other flags (the keypad flag and the like) never matter. List the
// modifiers one by one: an entry that combines two matches nothing.

// Every listed modifier is held, and no other of the four.
bool checkEquals(Qt::KeyboardModifiers held, const QList<Qt::KeyboardModifiers> &equals);
bool checkEquals(Qt::KeyboardModifiers held, Qt::KeyboardModifiers equals);
// checkEquals() holds for one of the entries taken alone; false for an empty list.
bool checkOneOf(Qt::KeyboardModifiers held, const QList<Qt::KeyboardModifiers> &oneOf);

// The modifiers held right now, asked of the window system.
Qt::KeyboardModifiers heldModifiers();

} // namespace Vodoziriru
