#pragma once

class QWidget;

namespace Tavelune {

// The stacking level and desktop ("space") behaviour of a top-level window, in
// the raw values the window modes are written in, and what they do on X11:
// a level above normal keeps the window on top; "can join all spaces" puts it
// on every desktop; "move to active space" brings it to the current desktop
// whenever it is ordered front; "managed" leaves it on the desktop it is on.
// The values are kept on the widget, so they read back as set.
class WindowSpaces final
{
public:
    WindowSpaces() = delete;

    static constexpr int normalLevel = 0;
    static constexpr int floatingLevel = 3;

    static constexpr int canJoinAllSpaces = 1;
    static constexpr int moveToActiveSpace = 2;
    static constexpr int managed = 4;
    static constexpr int fullScreenAuxiliary = 256;

    static int collectionBehavior(const QWidget &window);
    static void setCollectionBehavior(QWidget &window, int behavior);
    static int level(const QWidget &window);
    static void setLevel(QWidget &window, int level);

    // On screen and exposed, on the current desktop, not minimised.
    static bool isVisible(const QWidget &window);
    static bool isOnActiveSpace(const QWidget &window);
    static bool isKey(const QWidget &window);
    // Shows and raises the window without asking for the keyboard focus.
    static void orderFrontRegardless(QWidget &window);
    static void makeKey(QWidget &window);
    // Puts the window below the other windows of its level.
    static void orderBack(QWidget &window);
};

} // namespace Tavelune
