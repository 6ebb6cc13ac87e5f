/*
 * Matches the view's native window first, then maps the position from the top-level widget into
 * the view and tests its rectangle.
 */
#include "MoreUI/Helpers/PointerOverView.h"

#include <QWidget>
#include <QWindow>

namespace MoreUI {

bool isPointerOverView(const QWidget *view, const QObject &window, QPointF windowPosition)
{
    if (!view || !view->isVisible() || view->window()->windowHandle() != &window)
        return false;
    return view->rect().contains(view->mapFrom(view->window(), windowPosition.toPoint()));
}

} // namespace MoreUI
