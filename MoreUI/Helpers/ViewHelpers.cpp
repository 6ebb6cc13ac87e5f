/*
 * Fills a view's transparent parts with clickableAlpha(), either through the view's own palette or
 * through a child widget laid over it, which is destroyed with the view.
 */
#include "MoreUI/Helpers/ViewHelpers.h"

#include "MoreUI/Helpers/HexColor.h"
#include "MoreUI/Helpers/ParentSizedLayer.h"

#include <QPainter>
#include <QWidget>

namespace MoreUI {

namespace {

class ClickableOverlay final : public QWidget
{
public:
    explicit ClickableOverlay(QWidget *view)
        : QWidget(view)
    {
        followParentRect(this, true);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), clickableAlpha()); }
};

} // namespace

void makeFullyIntaractable(QWidget *view)
{
    QPalette palette = view->palette();
    // Automatic filling paints with the view's own background role, so that is the role to change.
    palette.setColor(view->backgroundRole(), clickableAlpha());
    view->setPalette(palette);
    view->setAutoFillBackground(true);
}

QWidget *makeFullyIntaractableOverlay(QWidget *view)
{
    return new ClickableOverlay(view);
}

} // namespace MoreUI
