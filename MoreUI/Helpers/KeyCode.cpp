/*
 * Turns a key event into one of the KeyCode numbers by trying three lookup tables in a fixed
 * order. The hardware scan code comes first because it names a position whatever the keyboard
 * layout; Qt's key is the fallback, read first as a keypad key when the event carries the keypad
 * flag and then as a key of the main block. The tables are constant once built, so a lookup
 * depends only on its arguments and calls may come in any order.
 */
#include "MoreUI/Helpers/KeyCode.h"

#include <QHash>

namespace MoreUI {

namespace {

using K = KeyCode;

// X11 key codes (evdev codes plus 8) of the keys whose position matters.
const QHash<quint32, quint16> &scanCodes()
{
    // Position wins over character here: on a French layout the key with scan code 24 types "a",
    // yet it gives K::q, 12. The keypad rows give keypad codes whether Num Lock is on or not,
    // since Num Lock changes Qt's key but not the scan code. Both Ctrl keys, 37 and 105, give
    // command, while Shift and Alt keep left and right apart. Scan code 0, which an event built by
    // the program carries, has no entry and so falls through to Qt's key.
    static const QHash<quint32, quint16> table {
        { 9, K::escape }, { 10, K::one }, { 11, K::two }, { 12, K::three }, { 13, K::four }, { 14, K::five },
        { 15, K::six }, { 16, K::seven }, { 17, K::eight }, { 18, K::nine }, { 19, K::zero }, { 20, K::minus },
        { 21, K::equals }, { 22, K::deleteKey }, { 23, K::tab }, { 24, K::q }, { 25, K::w }, { 26, K::e },
        { 27, K::r }, { 28, K::t }, { 29, K::y }, { 30, K::u }, { 31, K::i }, { 32, K::o }, { 33, K::p },
        { 34, K::leftBracket }, { 35, K::rightBracket }, { 36, K::returnKey }, { 37, K::command }, { 38, K::a },
        { 39, K::s }, { 40, K::d }, { 41, K::f }, { 42, K::g }, { 43, K::h }, { 44, K::j }, { 45, K::k },
        { 46, K::l }, { 47, K::semicolon }, { 48, K::apostrophe }, { 49, K::grave }, { 50, K::shift },
        { 51, K::backslash }, { 52, K::z }, { 53, K::x }, { 54, K::c }, { 55, K::v }, { 56, K::b }, { 57, K::n },
        { 58, K::m }, { 59, K::comma }, { 60, K::period }, { 61, K::forwardSlash }, { 62, K::rightShift },
        { 63, K::keypadMultiply }, { 64, K::option }, { 65, K::space }, { 66, K::capsLock }, { 67, K::f1 },
        { 68, K::f2 }, { 69, K::f3 }, { 70, K::f4 }, { 71, K::f5 }, { 72, K::f6 }, { 73, K::f7 }, { 74, K::f8 },
        { 75, K::f9 }, { 76, K::f10 }, { 79, K::keypad7 }, { 80, K::keypad8 }, { 81, K::keypad9 },
        { 82, K::keypadMinus }, { 83, K::keypad4 }, { 84, K::keypad5 }, { 85, K::keypad6 }, { 86, K::keypadPlus },
        { 87, K::keypad1 }, { 88, K::keypad2 }, { 89, K::keypad3 }, { 90, K::keypad0 }, { 91, K::keypadDecimal },
        { 95, K::f11 }, { 96, K::f12 }, { 104, K::keypadEnter }, { 105, K::command }, { 106, K::keypadDivide },
        { 108, K::rightOption }, { 110, K::home }, { 111, K::upArrow }, { 112, K::pageUp }, { 113, K::leftArrow },
        { 114, K::rightArrow }, { 115, K::end }, { 116, K::downArrow }, { 117, K::pageDown },
        { 119, K::forwardDelete }, { 121, K::mute }, { 122, K::volumeDown }, { 123, K::volumeUp },
        { 125, K::keypadEquals }, { 133, K::control }, { 134, K::rightControl }, { 146, K::help },
        { 191, K::f13 }, { 192, K::f14 }, { 193, K::f15 }, { 194, K::f16 }, { 195, K::f17 }, { 196, K::f18 },
        { 197, K::f19 }, { 198, K::f20 },
    };
    // Handed out by reference because fromQt compares an iterator from one call with cend() from
    // another, and both must belong to the same container.
    return table;
}

// Fallback from Qt's key, where the position has to be inferred from the character. The pairing of
// shifted characters follows the US layout: Shift+1 arrives as Key_Exclam and gives 18, the same
// code as a plain 1. Shift+Tab arrives as Key_Backtab and gives the code of Tab, so callers tell
// the two apart by the Shift flag. Key_Shift does not say which side was pressed, so rightShift
// comes only from the scan code table.
const QHash<int, quint16> &qtKeys()
{
    static const QHash<int, quint16> table {
        { Qt::Key_Return, K::returnKey }, { Qt::Key_Enter, K::keypadEnter }, { Qt::Key_Tab, K::tab },
        { Qt::Key_Backtab, K::tab }, { Qt::Key_Space, K::space }, { Qt::Key_Backspace, K::deleteKey },
        { Qt::Key_Escape, K::escape }, { Qt::Key_Control, K::command }, { Qt::Key_Shift, K::shift },
        { Qt::Key_CapsLock, K::capsLock }, { Qt::Key_Alt, K::option }, { Qt::Key_Meta, K::control },
        { Qt::Key_Super_L, K::control }, { Qt::Key_Super_R, K::rightControl }, { Qt::Key_AltGr, K::rightOption },
        { Qt::Key_Left, K::leftArrow }, { Qt::Key_Right, K::rightArrow }, { Qt::Key_Down, K::downArrow },
        { Qt::Key_Up, K::upArrow }, { Qt::Key_VolumeUp, K::volumeUp }, { Qt::Key_VolumeDown, K::volumeDown },
        { Qt::Key_VolumeMute, K::mute }, { Qt::Key_Help, K::help }, { Qt::Key_Home, K::home },
        { Qt::Key_PageUp, K::pageUp }, { Qt::Key_Delete, K::forwardDelete }, { Qt::Key_End, K::end },
        { Qt::Key_PageDown, K::pageDown }, { Qt::Key_F1, K::f1 }, { Qt::Key_F2, K::f2 }, { Qt::Key_F3, K::f3 },
        { Qt::Key_F4, K::f4 }, { Qt::Key_F5, K::f5 }, { Qt::Key_F6, K::f6 }, { Qt::Key_F7, K::f7 },
        { Qt::Key_F8, K::f8 }, { Qt::Key_F9, K::f9 }, { Qt::Key_F10, K::f10 }, { Qt::Key_F11, K::f11 },
        { Qt::Key_F12, K::f12 }, { Qt::Key_F13, K::f13 }, { Qt::Key_F14, K::f14 }, { Qt::Key_F15, K::f15 },
        { Qt::Key_F16, K::f16 }, { Qt::Key_F17, K::f17 }, { Qt::Key_F18, K::f18 }, { Qt::Key_F19, K::f19 },
        { Qt::Key_F20, K::f20 }, { Qt::Key_A, K::a }, { Qt::Key_B, K::b }, { Qt::Key_C, K::c }, { Qt::Key_D, K::d },
        { Qt::Key_E, K::e }, { Qt::Key_F, K::f }, { Qt::Key_G, K::g }, { Qt::Key_H, K::h }, { Qt::Key_I, K::i },
        { Qt::Key_J, K::j }, { Qt::Key_K, K::k }, { Qt::Key_L, K::l }, { Qt::Key_M, K::m }, { Qt::Key_N, K::n },
        { Qt::Key_O, K::o }, { Qt::Key_P, K::p }, { Qt::Key_Q, K::q }, { Qt::Key_R, K::r }, { Qt::Key_S, K::s },
        { Qt::Key_T, K::t }, { Qt::Key_U, K::u }, { Qt::Key_V, K::v }, { Qt::Key_W, K::w }, { Qt::Key_X, K::x },
        { Qt::Key_Y, K::y }, { Qt::Key_Z, K::z }, { Qt::Key_0, K::zero }, { Qt::Key_1, K::one },
        { Qt::Key_2, K::two }, { Qt::Key_3, K::three }, { Qt::Key_4, K::four }, { Qt::Key_5, K::five },
        { Qt::Key_6, K::six }, { Qt::Key_7, K::seven }, { Qt::Key_8, K::eight }, { Qt::Key_9, K::nine },
        { Qt::Key_Equal, K::equals }, { Qt::Key_Minus, K::minus }, { Qt::Key_Semicolon, K::semicolon },
        { Qt::Key_Apostrophe, K::apostrophe }, { Qt::Key_Comma, K::comma }, { Qt::Key_Period, K::period },
        { Qt::Key_Slash, K::forwardSlash }, { Qt::Key_Backslash, K::backslash },
        { Qt::Key_QuoteLeft, K::grave }, { Qt::Key_BracketLeft, K::leftBracket },
        { Qt::Key_BracketRight, K::rightBracket }, { Qt::Key_Clear, K::keypadClear },
        // Shifted characters of the main block name the key they are typed on.
        { Qt::Key_Exclam, K::one }, { Qt::Key_At, K::two }, { Qt::Key_NumberSign, K::three },
        { Qt::Key_Dollar, K::four }, { Qt::Key_Percent, K::five }, { Qt::Key_AsciiCircum, K::six },
        { Qt::Key_Ampersand, K::seven }, { Qt::Key_Asterisk, K::eight }, { Qt::Key_ParenLeft, K::nine },
        { Qt::Key_ParenRight, K::zero }, { Qt::Key_Underscore, K::minus }, { Qt::Key_Plus, K::equals },
        { Qt::Key_Colon, K::semicolon }, { Qt::Key_QuoteDbl, K::apostrophe }, { Qt::Key_Less, K::comma },
        { Qt::Key_Greater, K::period }, { Qt::Key_Question, K::forwardSlash }, { Qt::Key_Bar, K::backslash },
        { Qt::Key_AsciiTilde, K::grave }, { Qt::Key_BraceLeft, K::leftBracket },
        { Qt::Key_BraceRight, K::rightBracket },
    };
    return table;
}

// Holds just the keys whose meaning changes on the keypad. Point and comma share keypadDecimal
// because the character on that key depends on the layout. Arrows, Home and the like are absent on
// purpose of the lookup order: with the keypad flag set they miss here and are found in qtKeys.
const QHash<int, quint16> &keypadKeys()
{
    static const QHash<int, quint16> table {
        { Qt::Key_0, K::keypad0 }, { Qt::Key_1, K::keypad1 }, { Qt::Key_2, K::keypad2 },
        { Qt::Key_3, K::keypad3 }, { Qt::Key_4, K::keypad4 }, { Qt::Key_5, K::keypad5 },
        { Qt::Key_6, K::keypad6 }, { Qt::Key_7, K::keypad7 }, { Qt::Key_8, K::keypad8 },
        { Qt::Key_9, K::keypad9 }, { Qt::Key_Period, K::keypadDecimal }, { Qt::Key_Comma, K::keypadDecimal },
        { Qt::Key_Asterisk, K::keypadMultiply }, { Qt::Key_Plus, K::keypadPlus }, { Qt::Key_Minus, K::keypadMinus },
        { Qt::Key_Slash, K::keypadDivide }, { Qt::Key_Equal, K::keypadEquals }, { Qt::Key_Enter, K::keypadEnter },
        { Qt::Key_Clear, K::keypadClear },
    };
    return table;
}

} // namespace

// The first table that knows the key decides, so a change in an earlier table hides the entries of
// later ones. A Tab event with scan code 0 misses the first table and gets 48 from qtKeys.
std::optional<quint16> KeyCode::fromQt(int qtKey, quint32 nativeScanCode, Qt::KeyboardModifiers modifiers)
{
    if (const auto found = scanCodes().constFind(nativeScanCode); found != scanCodes().cend())
        return *found;
    // Must come before qtKeys, which also knows these keys: Key_Asterisk with the keypad flag
    // gives keypadMultiply, 67, but would give eight, 28, from the main block.
    if (modifiers & Qt::KeypadModifier)
        if (const auto found = keypadKeys().constFind(qtKey); found != keypadKeys().cend())
            return *found;
    if (const auto found = qtKeys().constFind(qtKey); found != qtKeys().cend())
        return *found;
    // An empty result rather than 0, because 0 is the code of K::a. Insert ends here, for example:
    // neither its scan code 118 nor its Qt key is listed.
    return std::nullopt;
}

} // namespace MoreUI
