/*
 * Decides whether a menu shortcut may act now, from where the focus is and whether the current key
 * was pressed since the program became active. The focus signal and an application-wide event
 * filter keep that state up to date, and the allows methods merely read it.
 */
#include "Tavelune/Shell/MenuKeyGate.h"

#include "MoreUI/Helpers/FocusedControlKeys.h"
#include "MoreUI/Helpers/KeyCode.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>

#include <algorithm>

namespace Tavelune {

using MoreUI::KeyCode;

const std::array<quint16, 4> MenuKeyGate::editingKeyCodes { KeyCode::returnKey, KeyCode::keypadEnter,
    KeyCode::tab, KeyCode::escape };
const std::array<quint16, 4> MenuKeyGate::arrowKeyCodes { KeyCode::leftArrow, KeyCode::rightArrow,
    KeyCode::downArrow, KeyCode::upArrow };

MenuKeyGate &MenuKeyGate::shared()
{
    // Never deleted, so no order of destruction at exit can leave a caller with a dangling
    // reference.
    static MenuKeyGate *instance = new MenuKeyGate;
    return *instance;
}

MenuKeyGate::MenuKeyGate()
{
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        connect(app, &QApplication::focusChanged, this, &MenuKeyGate::refreshFocus);
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                noteActivation();
        });
        app->installEventFilter(this);
    }
    refreshFocus();
}

MenuKeyGate::~MenuKeyGate()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

void MenuKeyGate::refreshFocus()
{
    const QWidget *window = QApplication::activeWindow();
    // Without an active window there is no focus, and both flags turn false.
    const QWidget *focus = window ? window->focusWidget() : nullptr;
    const bool typing = MoreUI::takesText(focus);
    const bool list = qobject_cast<const QAbstractItemView *>(focus) != nullptr;
    if (typing == isTyping() && list == isNavigatingList())
        return;
    isTyping = typing;
    isNavigatingList = list;
}

void MenuKeyGate::noteActivation()
{
    m_pressedSinceActivation.clear();
}

// A key held down while the program becomes active arrives as a repeat with no press on record. It
// is stale, and its further repeats stay so because they are not recorded. Released and pressed
// anew, it goes on record, and from then on its repeats are allowed too.
void MenuKeyGate::noteKeyPress(int qtKey, bool autoRepeat)
{
    const bool seen = std::find(m_pressedSinceActivation.begin(), m_pressedSinceActivation.end(), qtKey)
        != m_pressedSinceActivation.end();
    if (!autoRepeat && !seen)
        m_pressedSinceActivation.push_back(qtKey);
    m_currentKeyIsStale = autoRepeat && !seen;
}

void MenuKeyGate::noteOtherInput()
{
    // Otherwise a command chosen with the mouse would be refused because the last key before it
    // was stale.
    m_currentKeyIsStale = false;
}

bool MenuKeyGate::currentEventAllowed() const
{
    return !m_currentKeyIsStale;
}

bool MenuKeyGate::allowsShortcut() const
{
    return !isTyping() && currentEventAllowed();
}

bool MenuKeyGate::allowsArrowShortcut() const
{
    return !isTyping() && !isNavigatingList() && currentEventAllowed();
}

bool MenuKeyGate::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    // Qt sends this before it matches shortcuts, so the verdict on the key is ready when its
    // action asks for it.
    case QEvent::ShortcutOverride: {
        const auto &key = static_cast<const QKeyEvent &>(*event);
        noteKeyPress(key.key(), key.isAutoRepeat());
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        noteOtherInput();
        break;
    default:
        break;
    }
    // The filter just watches; returning true would keep the event from its widget.
    return false;
}

} // namespace Tavelune
