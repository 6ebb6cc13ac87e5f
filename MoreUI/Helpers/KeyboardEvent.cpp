/*
 * Translates a Qt key event into the program's own KeyboardEvent. The type comes from the key and
 * the event type, the code from KeyCode::fromQt, and the flags from Qt's modifiers plus the native
 * X11 state. The window pointer is passed through untouched.
 */
#include "MoreUI/Helpers/KeyboardEvent.h"

#include "MoreUI/Helpers/KeyCode.h"

#include <QKeyEvent>

namespace MoreUI {

namespace {

constexpr quint32 x11LockMask = 1u << 1;

bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
        return true;
    default:
        return false;
    }
}

} // namespace

KeyboardEvent KeyboardEvent::from(const QKeyEvent &event, QWidget *window)
{
    KeyboardEvent out;
    // Tested before press or release, so pressing and releasing Shift both give flagsChanged,
    // never keyDown or keyUp.
    if (isModifierKey(event.key()))
        out.type = KeyboardEventType::flagsChanged;
    else
        out.type = event.type() == QEvent::KeyRelease ? KeyboardEventType::keyUp : KeyboardEventType::keyDown;
    out.keyCode
        = KeyCode::fromQt(event.key(), event.nativeScanCode(), event.modifiers()).value_or(unknownKey);
    const Qt::KeyboardModifiers held = event.modifiers();
    quint32 flags = 0;
    if (held & Qt::ShiftModifier)
        flags |= ModifierFlags::shift;
    if (held & Qt::ControlModifier)
        flags |= ModifierFlags::command;
    if (held & Qt::AltModifier)
        flags |= ModifierFlags::option;
    if (held & Qt::MetaModifier)
        flags |= ModifierFlags::control;
    if (held & Qt::KeypadModifier)
        flags |= ModifierFlags::numericPad;
    // Qt::KeyboardModifiers has no Caps Lock flag, so the lock bit is read from the native state.
    if (event.nativeModifiers() & x11LockMask)
        flags |= ModifierFlags::capsLock;
    out.modifierFlags.raw = flags;
    out.characters = event.text();
    out.isARepeat = event.isAutoRepeat();
    out.window = window;
    return out;
}

} // namespace MoreUI
