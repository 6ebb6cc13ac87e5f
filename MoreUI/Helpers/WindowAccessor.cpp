/*
 * Waits until a view is visible, then queues a single read of its window and hands the result to a
 * stored function. Both constructors reduce their target to that function, so the waiting and
 * reading are shared. The accessor is a child of the view.
 */
#include "MoreUI/Helpers/WindowAccessor.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace MoreUI {

WindowAccessor::WindowAccessor(QWidget *view, Vodoziriru::Flow::Binding<QWidget *> window)
    : QObject(view)
    , m_view(view)
    , m_report([binding = std::move(window)](QWidget *w) { binding.set(w); })
{
    arm();
}

WindowAccessor::WindowAccessor(QWidget *view, std::function<void(QWidget *window)> act)
    : QObject(view)
    , m_view(view)
    , m_report([act = std::move(act)](QWidget *w) {
        if (w)
            act(w);
    })
{
    arm();
}

void WindowAccessor::arm()
{
    if (m_view->isVisible()) {
        read();
        return;
    }
    m_view->installEventFilter(this);
}

bool WindowAccessor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::Show) {
        // Later shows of the view are of no interest.
        m_view->removeEventFilter(this);
        read();
    }
    return false;
}

void WindowAccessor::read()
{
    // The flag is never cleared, which limits each accessor to one report.
    if (m_armed)
        return;
    m_armed = true;
    // With this as context, the call is dropped if the accessor is destroyed first. A view hidden
    // again by then yields null.
    QTimer::singleShot(0, this, [this] {
        QWidget *window = m_view && m_view->isVisible() ? m_view->window() : nullptr;
        m_report(window);
    });
}

WindowAccessor *wndAccessor(QWidget *view, Vodoziriru::Flow::Binding<QWidget *> window)
{
    return new WindowAccessor(view, std::move(window));
}

WindowAccessor *wndAccessor(QWidget *view, std::function<void(QWidget *window)> act)
{
    return new WindowAccessor(view, std::move(act));
}

} // namespace MoreUI
