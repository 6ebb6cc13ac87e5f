#include "MoreUI/Helpers/PopupWindowLook.h"

#include "MoreUI/Backgrounds/Compositor.h"

#include <QPainterPath>
#include <QPalette>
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

void takePalette(QWidget *window, const QWidget *from)
{
    // Every colour is copied as set, not only those set on `from` itself,
    // which a plain copy would take from the application's palette.
    const QPalette source = from->palette();
    QPalette palette;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            palette.setBrush(g, r, source.brush(g, r));
        }
    }
    window->setPalette(palette);
}

} // namespace MoreUI
