#pragma once

#include <QChar>
#include <QKeyEvent>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace Tavelune {

// Makes the main panel's bare-key shortcuts work by physical key whatever
// keyboard layout is active: a key that types a character outside ASCII (a
// Cyrillic letter, say) is read again as the character it gives on the
// keyboard's Latin layout, and that copy is offered to the panel's commands.
// Main thread.
namespace LayoutIndependentKeys {

// The Latin character of a native key code; the X11 keyboard map's by default.
using Translator = std::function<std::optional<QChar>(quint32 nativeScanCode)>;

struct Result
{
    enum class Kind {
        unchanged, // deliver the event as it came
        taken, // a command of the window acted on the translated key
        translated, // deliver `copy` in place of the event
    };
    Kind kind = Kind::unchanged;
    std::unique_ptr<QKeyEvent> copy;
};

// The key press `event` of the main panel `window` as it is to be delivered.
// Key presses with Ctrl, Alt or Super, ASCII characters, keys without a
// character and any key while the user types stay unchanged.
Result remapped(const QKeyEvent &event, QWidget &window, bool isTyping, const Translator &translate = {});

// The window's enabled command whose shortcut is `sequence`, triggered; false when none.
bool triggerCommand(QWidget &window, const QKeySequence &sequence);

} // namespace LayoutIndependentKeys

} // namespace Tavelune
