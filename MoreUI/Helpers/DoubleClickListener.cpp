/*
 * Filters the application's events, not just the view's, because a click taken by a child need not
 * reach the view. The handler runs before the widgets see the click.
 */
#include "MoreUI/Helpers/DoubleClickListener.h"

#include "MoreUI/Helpers/PointerOverView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace MoreUI {

DoubleClickListener::DoubleClickListener(QWidget *view, std::function<void()> handler)
    : QObject(view)
    , m_view(view)
    , m_handler(std::move(handler))
{
    qApp->installEventFilter(this);
}

// The position is relative to `watched`, the window, so both are passed on for the hit test.
// Returning false lets the event continue.
bool DoubleClickListener::eventFilter(QObject *watched, QEvent *event)
{
    // Seen once per click, on its way into the window, whichever widget takes it.
    if (event->type() == QEvent::MouseButtonDblClick && watched->isWindowType()
        && isPointerOverView(m_view, *watched, static_cast<const QMouseEvent &>(*event).position()))
        m_handler();
    return false;
}

DoubleClickListener *onDoubleClick(QWidget *view, std::function<void()> handler)
{
    return new DoubleClickListener(view, std::move(handler));
}

} // namespace MoreUI
