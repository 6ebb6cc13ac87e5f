#pragma once

#include "Tavelune/Shell/AppDelegate.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace Tavelune {

// The process: installs the real services, starts reading the statistics
// while the delegate launches, and ties the application's life (activation,
// reopen requests, quit requests of every kind) to the delegate.
class TaveluneApp final
{
public:
    // The environment variable that makes the program print, on standard
    // output, the monotonic time of the main panel's first exposure.
    static constexpr auto firstExposeVariable = "TAVELUNE_PRINT_FIRST_EXPOSE";

    explicit TaveluneApp(const std::function<void()> &install, AppDelegate::Environment environment = {});

    AppDelegate &delegate() { return *m_delegate; }

    // The delegate's launch callbacks, in order.
    void finishLaunching();
    // The quit path, then the event loop's end.
    void quit();

    // The whole program: command line, display check, one instance, launch,
    // event loop.
    static int main(int argc, char **argv);
    // Picks X11 (also under XWayland) unless a platform was asked for; the
    // error to print when there is no X11 display.
    static std::optional<QString> choosePlatform();

private:
    std::unique_ptr<AppDelegate> m_delegate;
};

} // namespace Tavelune
