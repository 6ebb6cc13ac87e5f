/*
 * Filters key events for the whole application and turns the decider's answer into "swallow" or
 * "pass on". eventFilter sorts events into phases and hands those addressed to widgets to decide,
 * which either asks the decider or repeats its last answer. That answer is kept with its key,
 * timestamp and phase.
 */
#include "MoreUI/Helpers/KeyEventInterceptor.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace MoreUI {

KeyEventInterceptor::KeyEventInterceptor(quint32 eventMask, Decider decider, QObject *parent)
    : QObject(parent)
    , m_mask(eventMask)
    , m_decider(std::move(decider))
{ }

KeyEventInterceptor::~KeyEventInterceptor()
{
    remove();
}

void KeyEventInterceptor::install()
{
    if (m_installed)
        return;
    QCoreApplication::instance()->installEventFilter(this);
    m_installed = true;
}

void KeyEventInterceptor::remove()
{
    if (!m_installed)
        return;
    QCoreApplication::instance()->removeEventFilter(this);
    m_installed = false;
    // Forgets the last key, so that after a new install() an old answer is not repeated.
    m_phase = Phase::none;
}

bool KeyEventInterceptor::decide(const QKeyEvent &key, QWidget *receiver, Phase phase)
{
    const bool sameKey = key.key() == m_key && key.timestamp() == m_timestamp;
    // A release after a press is never a continuation, and an auto-repeat with a new timestamp is
    // decided afresh.
    const bool continuation
        = sameKey && (m_phase == phase || (m_phase == Phase::override && phase == Phase::press));
    if (continuation) {
        m_phase = phase;
        return m_swallowed;
    }
    m_phase = phase;
    m_key = key.key();
    m_timestamp = key.timestamp();
    const KeyboardEvent event = KeyboardEvent::from(key, receiver->window());
    // Event types are bits of the mask; for one outside it the decider is not called and the
    // answer is false.
    m_swallowed = (m_mask & quint32(event.type)) && m_decider(event, receiver);
    return m_swallowed;
}

bool KeyEventInterceptor::eventFilter(QObject *watched, QEvent *event)
{
    Phase phase;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        phase = Phase::override;
        break;
    case QEvent::KeyPress:
        phase = Phase::press;
        break;
    case QEvent::KeyRelease:
        phase = Phase::release;
        break;
    default:
        return false;
    }
    // Key events reach the window object first and its widgets after; only
    // the widgets' share is decided.
    auto *receiver = qobject_cast<QWidget *>(watched);
    if (!receiver)
        return false;
    const bool swallow = decide(*static_cast<QKeyEvent *>(event), receiver, phase);
    // Qt skips its shortcuts only if the ShortcutOverride comes back accepted.
    if (swallow)
        event->accept();
    return swallow;
}

} // namespace MoreUI
