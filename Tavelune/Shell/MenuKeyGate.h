#pragma once

#include "Vodoziriru/Flow/ObservableObject.h"
#include "Vodoziriru/Flow/Published.h"

#include <QtGlobal>

#include <array>
#include <vector>

class QWidget;

namespace Tavelune {

// Decides whether a bare-key shortcut may act now. It follows the keyboard
// focus (typing into a text field, walking a list) and the application's
// activation: a key that was already held when the application became
// active, and reaches it only as auto-repeats, never counts as a command.
// Made on first use and never released; main thread.
class MenuKeyGate final : public Vodoziriru::ObservableObject
{
    Q_OBJECT
public:
    static MenuKeyGate &shared();

    MenuKeyGate();
    ~MenuKeyGate() override;

    // The focused widget of the active window takes text.
    Vodoziriru::Published<bool> isTyping { this, false };
    // The focused widget of the active window is a list or table.
    Vodoziriru::Published<bool> isNavigatingList { this, false };

    // Return, keypad Enter, Tab and Escape.
    static const std::array<quint16, 4> editingKeyCodes;
    // Left, right, down and up arrow.
    static const std::array<quint16, 4> arrowKeyCodes;

    bool allowsShortcut() const;
    // Also refused while a list has the focus: the arrows walk it.
    bool allowsArrowShortcut() const;

    // What the gate sees of the events; the application's events reach them
    // through the gate's own filter.
    void refreshFocus();
    void noteActivation();
    void noteKeyPress(int qtKey, bool autoRepeat);
    void noteOtherInput();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool currentEventAllowed() const;

    // Keys pressed (not only repeated) since the last activation.
    std::vector<int> m_pressedSinceActivation;
    bool m_currentKeyIsStale = false;
};

} // namespace Tavelune
