#pragma once

// Key presses through the X server's test extension, for the tests that need
// the server's own key handling (grabs, keyboard layouts).

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

// Xlib's macro would eat every later use of the word.
#undef Status

namespace XTestKeys {

// X key codes of the evdev keyboard map.
constexpr unsigned shiftKey = 50;
constexpr unsigned controlKey = 37;
constexpr unsigned leftKey = 113;
constexpr unsigned aKey = 38;
constexpr unsigned bKey = 56;
constexpr unsigned cKey = 54;
constexpr unsigned dKey = 40;
constexpr unsigned zKey = 52;
constexpr unsigned superKey = 133;
constexpr unsigned numLockKey = 77;
constexpr unsigned sKey = 39;
constexpr unsigned tKey = 28;
constexpr unsigned kKey = 45;
constexpr unsigned yKey = 29;
constexpr unsigned periodKey = 60;
constexpr unsigned tabKey = 23;
constexpr unsigned rightKey = 114;
constexpr unsigned homeKey = 110;
constexpr unsigned endKey = 115;
constexpr unsigned pageUpKey = 112;
constexpr unsigned pageDownKey = 117;

inline Display *display()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
}

// Presses the keys in order, then lets them go, the last one first.
template <typename Keys> inline void press(const Keys &keys)
{
    for (unsigned key : keys)
        XTestFakeKeyEvent(display(), key, True, CurrentTime);
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
        XTestFakeKeyEvent(display(), *key, False, CurrentTime);
    XFlush(display());
}

inline void press(std::initializer_list<unsigned> keys)
{
    press<std::initializer_list<unsigned>>(keys);
}

} // namespace XTestKeys
