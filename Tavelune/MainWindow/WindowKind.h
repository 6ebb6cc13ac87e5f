#pragma once

#include <QString>

class QWidget;

namespace Tavelune {

// The identifiers the program's windows are found by, kept as the widget's object name.
class WindowKind final
{
public:
    WindowKind() = delete;

    static constexpr auto main = "wnd_Main";
    static constexpr auto about = "wnd_About";
    static constexpr auto preferences = "wnd_Preferences";
    static constexpr auto menubar = "wnd_Menubar";
    static constexpr auto any = "wnd_any";

    static void apply(const char *kind, QWidget &window);
    // The window's identifier; a window met without one first gets a fresh UUID.
    static QString identifier(QWidget &window);
};

} // namespace Tavelune
