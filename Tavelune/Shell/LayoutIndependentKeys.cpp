/*
 * Reads a key press again by its physical key when the active layout gives a character outside
 * ASCII. remapped() first turns away the presses it must not touch, then asks for the Latin
 * character and tries it on the window's commands. If none takes it, a rewritten event goes back
 * for delivery.
 */
#include "Tavelune/Shell/LayoutIndependentKeys.h"

#include "Tavelune/Shell/X11LatinKeymap.h"

#include <QAction>
#include <QWidget>

namespace Tavelune::LayoutIndependentKeys {

namespace {

Qt::Key qtKey(QChar latin)
{
    // Qt numbers the letter keys by their capitals: 'q' becomes 'Q', 16 past 'A', which gives
    // Key_Q. Other printable ASCII characters equal their key code, as '/' does Key_Slash.
    if (latin.isLetter())
        return Qt::Key(Qt::Key_A + (latin.toUpper().unicode() - u'A'));
    return Qt::Key(latin.unicode());
}

} // namespace

bool triggerCommand(QWidget &window, const QKeySequence &sequence)
{
    for (QAction *action : window.actions()) {
        if (action->isEnabled() && action->shortcuts().contains(sequence)) {
            action->trigger();
            return true;
        }
    }
    return false;
}

Result remapped(const QKeyEvent &event, QWidget &window, bool isTyping, const Translator &translate)
{
    if (event.type() != QEvent::KeyPress)
        return {};
    // The keypad flag would keep a sequence from matching, so it is left out of the lookup; the
    // copy below still carries it. Shift stays and counts as part of the shortcut.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    const QString text = event.text();
    if (text.size() != 1 || text.front().unicode() < 0x80 || text.front().isSurrogate() || !text.front().isPrint())
        return {};
    if (isTyping)
        return {};
    const std::optional<QChar> latin = translate
        ? translate(event.nativeScanCode())
        : X11LatinKeymap::shared().latinCharacter(event.nativeScanCode());
    if (!latin)
        return {};
    const Qt::Key key = qtKey(*latin);
    if (triggerCommand(window, QKeySequence(QKeyCombination(modifiers, key))))
        return { Result::Kind::taken, nullptr };
    auto copy = std::make_unique<QKeyEvent>(QEvent::KeyPress, key, event.modifiers(), event.nativeScanCode(),
        event.nativeVirtualKey(), event.nativeModifiers(), QString(*latin), event.isAutoRepeat(), event.count());
    return { Result::Kind::translated, std::move(copy) };
}

} // namespace Tavelune::LayoutIndependentKeys
