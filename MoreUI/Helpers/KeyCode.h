#pragma once

#include <QtGlobal>

#include <optional>

namespace MoreUI {

// Keys by the numbers the program compares with: the virtual key codes of
// the ANSI keyboard the design was drawn on, used here as logical names.
// Letters, digits and punctuation name key positions, not characters, so
// they are read from the hardware scan code where the platform gives one.
struct KeyCode
{
    static constexpr quint16 returnKey = 36;
    static constexpr quint16 enter = 36; // Return as well; the keypad's Enter is keypadEnter
    static constexpr quint16 tab = 48;
    static constexpr quint16 space = 49;
    static constexpr quint16 deleteKey = 51; // backspace
    static constexpr quint16 escape = 53;
    static constexpr quint16 command = 55; // Ctrl on this platform
    static constexpr quint16 shift = 56;
    static constexpr quint16 capsLock = 57;
    static constexpr quint16 option = 58; // Alt
    static constexpr quint16 control = 59; // Meta
    static constexpr quint16 rightShift = 60;
    static constexpr quint16 rightOption = 61;
    static constexpr quint16 rightControl = 62;
    static constexpr quint16 leftArrow = 123;
    static constexpr quint16 rightArrow = 124;
    static constexpr quint16 downArrow = 125;
    static constexpr quint16 upArrow = 126;
    static constexpr quint16 volumeUp = 72;
    static constexpr quint16 volumeDown = 73;
    static constexpr quint16 mute = 74;
    static constexpr quint16 help = 114;
    static constexpr quint16 home = 115;
    static constexpr quint16 pageUp = 116;
    static constexpr quint16 forwardDelete = 117;
    static constexpr quint16 end = 119;
    static constexpr quint16 pageDown = 121;
    static constexpr quint16 function = 63;
    static constexpr quint16 f1 = 122;
    static constexpr quint16 f2 = 120;
    static constexpr quint16 f4 = 118;
    static constexpr quint16 f5 = 96;
    static constexpr quint16 f6 = 97;
    static constexpr quint16 f7 = 98;
    static constexpr quint16 f3 = 99;
    static constexpr quint16 f8 = 100;
    static constexpr quint16 f9 = 101;
    static constexpr quint16 f10 = 109;
    static constexpr quint16 f11 = 103;
    static constexpr quint16 f12 = 111;
    static constexpr quint16 f13 = 105;
    static constexpr quint16 f14 = 107;
    static constexpr quint16 f15 = 113;
    static constexpr quint16 f16 = 106;
    static constexpr quint16 f17 = 64;
    static constexpr quint16 f18 = 79;
    static constexpr quint16 f19 = 80;
    static constexpr quint16 f20 = 90;
    static constexpr quint16 a = 0;
    static constexpr quint16 b = 11;
    static constexpr quint16 c = 8;
    static constexpr quint16 d = 2;
    static constexpr quint16 e = 14;
    static constexpr quint16 f = 3;
    static constexpr quint16 g = 5;
    static constexpr quint16 h = 4;
    static constexpr quint16 i = 34;
    static constexpr quint16 j = 38;
    static constexpr quint16 k = 40;
    static constexpr quint16 l = 37;
    static constexpr quint16 m = 46;
    static constexpr quint16 n = 45;
    static constexpr quint16 o = 31;
    static constexpr quint16 p = 35;
    static constexpr quint16 q = 12;
    static constexpr quint16 r = 15;
    static constexpr quint16 s = 1;
    static constexpr quint16 t = 17;
    static constexpr quint16 u = 32;
    static constexpr quint16 v = 9;
    static constexpr quint16 w = 13;
    static constexpr quint16 x = 7;
    static constexpr quint16 y = 16;
    static constexpr quint16 z = 6;
    static constexpr quint16 zero = 29;
    static constexpr quint16 one = 18;
    static constexpr quint16 two = 19;
    static constexpr quint16 three = 20;
    static constexpr quint16 four = 21;
    static constexpr quint16 five = 23;
    static constexpr quint16 six = 22;
    static constexpr quint16 seven = 26;
    static constexpr quint16 eight = 28;
    static constexpr quint16 nine = 25;
    static constexpr quint16 equals = 24;
    static constexpr quint16 minus = 27;
    static constexpr quint16 semicolon = 41;
    static constexpr quint16 apostrophe = 39;
    static constexpr quint16 comma = 43;
    static constexpr quint16 period = 47;
    static constexpr quint16 forwardSlash = 44;
    static constexpr quint16 backslash = 42;
    static constexpr quint16 grave = 50;
    static constexpr quint16 leftBracket = 33;
    static constexpr quint16 rightBracket = 30;
    static constexpr quint16 keypadDecimal = 65;
    static constexpr quint16 keypadMultiply = 67;
    static constexpr quint16 keypadPlus = 69;
    static constexpr quint16 keypadClear = 71;
    static constexpr quint16 keypadDivide = 75;
    static constexpr quint16 keypadEnter = 76;
    static constexpr quint16 keypadMinus = 78;
    static constexpr quint16 keypadEquals = 81;
    static constexpr quint16 keypad0 = 82;
    static constexpr quint16 keypad1 = 83;
    static constexpr quint16 keypad2 = 84;
    static constexpr quint16 keypad3 = 85;
    static constexpr quint16 keypad4 = 86;
    static constexpr quint16 keypad5 = 87;
    static constexpr quint16 keypad6 = 88;
    static constexpr quint16 keypad7 = 89;
    static constexpr quint16 keypad8 = 91;
    static constexpr quint16 keypad9 = 92;

    // The code of a key event: from the X11/evdev scan code when there is one
    // the table knows, otherwise from Qt's key (with the keypad flag).
    // None for keys that have no code here.
    static std::optional<quint16> fromQt(int qtKey, quint32 nativeScanCode, Qt::KeyboardModifiers modifiers);
};

} // namespace MoreUI
