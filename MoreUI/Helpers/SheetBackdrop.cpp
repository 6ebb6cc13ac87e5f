/*
 * Lays a blurred snapshot of the parent widget over it. The picture is taken when cover() is
 * called and again when the parent is resized while covered, so other changes beneath do not show.
 */
#include "MoreUI/Helpers/SheetBackdrop.h"

#include "MoreUI/Painting/Blur.h"
#include "MoreUI/Painting/ColorScheme.h"
#include "MoreUI/Painting/SystemColors.h"

#include <QEvent>
#include <QPainter>

namespace MoreUI {

SheetBackdrop::SheetBackdrop(QWidget *covered)
    : QWidget(covered)
{
    hide();
    covered->installEventFilter(this);
}

void SheetBackdrop::cover()
{
    takePicture();
    setGeometry(parentWidget()->rect());
    raise();
    show();
}

void SheetBackdrop::uncover()
{
    hide();
    // Frees the picture while nothing is covered.
    m_blurred = QImage();
}

void SheetBackdrop::takePicture()
{
    QWidget *covered = parentWidget();
    const bool wasVisible = isVisible();
    // grab() also renders children, so the backdrop hides itself to stay out of its own picture.
    setVisible(false);
    const QPixmap picture = covered->grab();
    setVisible(wasVisible);
    // The picture is in device pixels: at ratio 2 the radius is 6.
    m_blurred = blurred(picture.toImage(), 3 * picture.devicePixelRatio());
}

bool SheetBackdrop::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) {
        setGeometry(parentWidget()->rect());
        takePicture();
    }
    return false;
}

void SheetBackdrop::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(rect(), m_blurred);
    if (colorScheme(this) == ColorScheme::dark) {
        QColor grey = SystemColors::gray();
        grey.setAlphaF(0.1575f);
        painter.fillRect(rect(), grey);
    } else {
        // 0.075 of 255 rounds to an alpha of 19.
        painter.fillRect(rect(), QColor(0, 0, 0, qRound(0.075 * 255)));
    }
}

} // namespace MoreUI
