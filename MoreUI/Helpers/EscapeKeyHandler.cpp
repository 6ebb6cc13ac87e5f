/*
 * Joins a host widget's visibility to a key interceptor and to the shared stack of Escape
 * handlers. setActive() installs or removes the interceptor, Show and Hide events on the host move
 * the handler in and out of its window's stack, and handle() decides whether a key press runs the
 * action. The stack knows the handler by address alone, so the destructor has to take it out.
 */
#include "MoreUI/Helpers/EscapeKeyHandler.h"

#include "MoreUI/Helpers/EscapeRegistry.h"
#include "MoreUI/Helpers/KeyCode.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace MoreUI {

namespace {

bool isTextEditor(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget)
        || qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget);
}

} // namespace

EscapeKeyHandler::EscapeKeyHandler(
    QWidget *host, std::function<void()> action, bool yieldsToTextEditing, bool isActive)
    : QObject(host)
    , m_host(host)
    , m_action(std::move(action))
    , m_yieldsToTextEditing(yieldsToTextEditing)
    , m_interceptor(quint32(KeyboardEventType::keyDown),
          [this](const KeyboardEvent &event, QWidget *) { return handle(event); })
{
    host->installEventFilter(this);
    setActive(isActive);
}

EscapeKeyHandler::~EscapeKeyHandler()
{
    stop();
}

void EscapeKeyHandler::setActive(bool active)
{
    m_active = active;
    if (active)
        start();
    else
        stop();
}

void EscapeKeyHandler::start()
{
    // Activating twice changes nothing: a second registration would lift the handler over later
    // ones.
    if (m_interceptor.isInstalled())
        return;
    if (m_host && m_host->isVisible())
        registerIn(m_host->window());
    m_interceptor.install();
}

void EscapeKeyHandler::stop()
{
    m_interceptor.remove();
    unregister();
}

void EscapeKeyHandler::registerIn(const QWidget *window)
{
    // push() touches one window's stack, so a host that moved to another window is taken out of
    // the old one first.
    if (m_registeredIn && m_registeredIn != window)
        unregister();
    EscapeRegistry::shared().push(this, window);
    m_registeredIn = window;
}

void EscapeKeyHandler::unregister()
{
    // A null m_registeredIn makes pop() return at once, so calling this twice does no harm.
    EscapeRegistry::shared().pop(this, m_registeredIn);
    m_registeredIn = nullptr;
}

bool EscapeKeyHandler::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && m_active) {
        if (event->type() == QEvent::Show)
            registerIn(m_host->window());
        else if (event->type() == QEvent::Hide)
            unregister();
    }
    return false;
}

bool EscapeKeyHandler::handle(const KeyboardEvent &event)
{
    if (event.keyCode != KeyCode::escape || event.isARepeat)
        return false;
    if (!m_host || !m_host->isVisible() || event.window != m_host->window())
        return false;
    // A handler that had no shown window when it started joins the stack
    // now; one already there keeps its place, so the latest one stays on top.
    if (!EscapeRegistry::shared().contains(this, event.window))
        registerIn(event.window);
    if (!EscapeRegistry::shared().isTop(this, event.window))
        return false;
    // Tested after the stack: when the top handler yields to an editor, those below it do not act
    // either, as isTop() fails for them.
    if (m_yieldsToTextEditing && isTextEditor(event.window->focusWidget()))
        return false;
    m_action();
    return true;
}

EscapeKeyHandler *onEscKeyPress(
    QWidget *view, bool isActive, bool yieldsToTextEditing, std::function<void()> perform)
{
    return new EscapeKeyHandler(view, std::move(perform), yieldsToTextEditing, isActive);
}

} // namespace MoreUI
