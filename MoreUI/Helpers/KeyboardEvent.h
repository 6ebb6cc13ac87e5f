#pragma once

#include <QString>
#include <QtGlobal>

class QKeyEvent;
class QWidget;

namespace MoreUI {

// Modifier keys as flags in the upper half of a 32-bit word, with the
// design's values. Command is Ctrl, Option is Alt, Control is Meta.
struct ModifierFlags
{
    static constexpr quint32 capsLock = 1u << 16;
    static constexpr quint32 shift = 1u << 17;
    static constexpr quint32 control = 1u << 18;
    static constexpr quint32 option = 1u << 19;
    static constexpr quint32 command = 1u << 20;
    static constexpr quint32 numericPad = 1u << 21;
    static constexpr quint32 help = 1u << 22;
    static constexpr quint32 function = 1u << 23;

    quint32 raw = 0;

    // Exactly these flags are held: the low 16 bits play no part.
    bool containsOnly(quint32 flags) const { return (raw & 0xffff0000u) == flags; }
    bool operator==(const ModifierFlags &) const = default;
};

// Kinds of keyboard events, as bits of a mask.
enum class KeyboardEventType : quint32 {
    keyDown = 1u << 10,
    keyUp = 1u << 11,
    flagsChanged = 1u << 12, // a modifier key went down or up
};

// One key event of a window, in the terms the program's handlers use.
struct KeyboardEvent
{
    KeyboardEventType type = KeyboardEventType::keyDown;
    // KeyCode value; KeyboardEvent::unknownKey for keys without one.
    quint16 keyCode = 0;
    ModifierFlags modifierFlags;
    QString characters;
    bool isARepeat = false;
    QWidget *window = nullptr;

    static constexpr quint16 unknownKey = 0xFFFF;

    static KeyboardEvent from(const QKeyEvent &event, QWidget *window);
};

} // namespace MoreUI
