#include "Tavelune/MainWindow/PanelFocusReturn.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

namespace Tavelune {

PanelFocusReturn::PanelFocusReturn(QWidget &panel)
    : QObject(&panel)
    , m_panel(&panel)
{
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &PanelFocusReturn::focusChanged);
    focusChanged(QGuiApplication::focusWindow());
}

void PanelFocusReturn::focusChanged(QWindow *now)
{
    if (!now)
        return; // another program has it, or the window that had it is going
    // A popup gives the focus back to its own window, which is still watched:
    // that window may close with its popup open, or from inside it.
    if (now->type() == Qt::Popup || now->type() == Qt::ToolTip)
        return;
    disconnect(m_hidden);
    disconnect(m_gone);
    m_focused = now;
    m_under = now->transientParent();
    m_hidden = connect(now, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible)
            focusedWindowClosed();
    });
    m_gone = connect(now, &QObject::destroyed, this, &PanelFocusReturn::focusedWindowClosed);
}

void PanelFocusReturn::focusedWindowClosed()
{
    disconnect(m_hidden);
    disconnect(m_gone);
    // Once the closing is over and any window the program shows instead is up.
    QTimer::singleShot(0, this, &PanelFocusReturn::giveBack);
}

void PanelFocusReturn::giveBack()
{
    if (QWindow *focused = QGuiApplication::focusWindow(); focused && focused->isVisible()) {
        // A popup of the window that closed goes with it.
        const QWindow *owner = focused->transientParent();
        if (focused->type() != Qt::Popup || (owner && owner->isVisible()))
            return;
    }
    if (m_under && m_under->isVisible()) {
        m_under->requestActivate();
        return;
    }
    if (m_panel && m_panel->isVisible() && !m_panel->isMinimized())
        m_panel->activateWindow();
}

} // namespace Tavelune
