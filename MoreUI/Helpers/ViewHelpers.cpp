#include "MoreUI/Helpers/ViewHelpers.h"

#include "MoreUI/Helpers/HexColor.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace MoreUI {

namespace {

// A layer over its parent's whole rectangle, kept on top and in size.
class ClickableOverlay final : public QWidget
{
public:
    explicit ClickableOverlay(QWidget *view)
        : QWidget(view)
    {
        view->installEventFilter(this);
        setGeometry(view->rect());
        raise();
        show();
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), clickableAlpha()); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget()) {
            if (event->type() == QEvent::Resize)
                setGeometry(parentWidget()->rect());
            else if (event->type() == QEvent::ChildAdded)
                raise();
        }
        return false;
    }
};

} // namespace

void makeFullyIntaractable(QWidget *view)
{
    QPalette palette = view->palette();
    palette.setColor(view->backgroundRole(), clickableAlpha());
    view->setPalette(palette);
    view->setAutoFillBackground(true);
}

QWidget *makeFullyIntaractableOverlay(QWidget *view)
{
    return new ClickableOverlay(view);
}

} // namespace MoreUI
