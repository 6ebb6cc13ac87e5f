/*
 * Records in a window attribute whether a compositor allows translucency; the shaping step reads
 * it back and masks only opaque windows, so preparing comes first.
 */
#include "MoreUI/Helpers/PopupShape.h"

#include "MoreUI/Backgrounds/Compositor.h"

#include <QPainterPath>
#include <QRegion>
#include <QWidget>

namespace MoreUI {

bool preparePopupWindow(QWidget *window)
{
    const bool translucent = compositorAvailable();
    window->setAttribute(Qt::WA_TranslucentBackground, translucent);
    return translucent;
}

void shapePopupWindow(QWidget *window, const QPainterPath &outline)
{
    if (window->testAttribute(Qt::WA_TranslucentBackground))
        return;
    window->setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

} // namespace MoreUI
