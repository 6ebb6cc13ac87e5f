/*
 * Sizes, places, paints and closes a popup that points at an anchor widget. popUp() settles all
 * geometry before show(): it measures the content, lets placePopover() choose the frame and keeps
 * the answer in m_placement, which the window shape and the painting both read through outline().
 * Showing the window notes where the focus was and installs an application-wide event filter;
 * hiding it removes the filter and hands the focus back. m_byKeys, set on show or by the filter,
 * decides which widget receives it.
 */
#include "MoreUI/Popover/PopoverWindow.h"

#include "MoreUI/Backgrounds/Material.h"
#include "MoreUI/Helpers/AccessibleRole.h"
#include "MoreUI/Helpers/PopupWindowLook.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

namespace MoreUI {

PopoverWindow::PopoverWindow(QWidget *content, QWidget *anchor)
    : QWidget(anchor, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
    , m_content(content)
    , m_anchor(anchor)
{
    // Closing destroys the window and its content with it, so a caller must not keep a plain
    // pointer to either past closed().
    setAttribute(Qt::WA_DeleteOnClose);
    preparePopupWindow(this);
    // The popover reads as part of what it opened from.
    if (anchor)
        takePalette(this, anchor);
    m_content->setParent(this);
    // Read as a window, so that a screen reader says which one the focus came into.
    setAccessibleRole(*this, QAccessible::Window);
}

void PopoverWindow::setTinted(bool tinted)
{
    m_tinted = tinted;
    update();
}

void PopoverWindow::popUp(std::optional<Qt::Edge> arrowEdge)
{
    // The maximum is applied last, so it wins over a larger hint or minimum. A hint of 120 by 40
    // with a minimum size of 150 by 30 gives 150 by 40.
    const QSize contentSize = m_content->sizeHint()
                                  .expandedTo(m_content->minimumSizeHint())
                                  .expandedTo(m_content->minimumSize())
                                  .boundedTo(m_content->maximumSize());
    // The margin counts on both sides: content of 150 by 40 makes a bubble of 166 by 56.
    const QSize bubble = contentSize + QSize(2 * contentMargin, 2 * contentMargin);
    QRect anchorRect;
    QScreen *screen = QGuiApplication::primaryScreen();
    if (m_anchor) {
        anchorRect = QRect(m_anchor->mapToGlobal(QPoint(0, 0)), m_anchor->size());
        screen = m_anchor->screen();
    }
    // With no screen to ask, an area of four bubbles each way from the anchor's corner stands in,
    // so that the placement still has something to clamp into.
    const QRect available = screen ? screen->availableGeometry() : QRect(anchorRect.topLeft(), bubble * 4);
    m_placement = placePopover(anchorRect, bubble, arrowEdge, available);
    // This has to come before the lines below: the bubble is cut from size(), and outline() reads
    // rect() together with m_placement.
    setGeometry(m_placement.frame);
    const QRect inside = popoverBubbleRect(size(), m_placement.arrowEdge);
    m_content->setGeometry(inside.adjusted(contentMargin, contentMargin, -contentMargin, -contentMargin));
    shapePopupWindow(this, outline());
    // Named, unless named otherwise, by what it opened from.
    if (accessibleName().isEmpty() && m_anchor) {
        if (QAccessibleInterface *opener = QAccessible::queryAccessibleInterface(m_anchor))
            setAccessibleName(opener->text(QAccessible::Name));
    }
    show();
}

// The window shape and the painting share this path, so the painted edge follows the shape the
// window was given.
QPainterPath PopoverWindow::outline() const
{
    return popoverOutline(QRectF(rect()), m_placement, cornerRadius);
}

void PopoverWindow::paintEvent(QPaintEvent *)
{
    // The scheme is the anchor's, so that the popover matches what it opened from; without an
    // anchor it is the popover's own.
    const ColorScheme scheme = colorScheme(m_anchor ? m_anchor.data() : this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = outline();
    QColor fill = materialTint(Material::menu, scheme);
    // A window that is not translucent has nothing to show through a partly clear fill, so the
    // fill becomes opaque.
    if (!testAttribute(Qt::WA_TranslucentBackground))
        fill.setAlpha(255);
    painter.fillPath(path, fill);
    if (m_tinted) {
        // The grey goes down first and the white or black veil over it; the other order would give
        // another colour, as each layer is partly clear.
        painter.fillPath(path, QColor(128, 128, 128, qRound(0.25 * 255)));
        painter.fillPath(path,
            scheme == ColorScheme::light ? QColor(255, 255, 255, qRound(0.5 * 255))
                                         : QColor(0, 0, 0, qRound(0.3 * 255)));
    }
    // Drawn last: the line is centred on the path, so its inner half lies over the fills.
    painter.setPen(QPen(scheme == ColorScheme::light ? QColor(0, 0, 0, 60) : QColor(255, 255, 255, 60), 1));
    painter.drawPath(path);
}

void PopoverWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PopoverWindow::mousePressEvent(QMouseEvent *event)
{
    // A click on the anchor closes the popover and goes no further: the
    // anchor is what opened it, and would open it again at once.
    const QPoint global = event->globalPosition().toPoint();
    if (!rect().contains(event->position().toPoint()) && m_anchor
        && QRect(m_anchor->mapToGlobal(QPoint(0, 0)), m_anchor->size()).contains(global))
        setAttribute(Qt::WA_NoMouseReplay);
    // The base class closes a popup on a press outside its rectangle, so the replay attribute has
    // to be set before this call.
    QWidget::mousePressEvent(event);
}

void PopoverWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_anchor)
        m_focusBefore = m_anchor->window()->focusWidget();
    // Without an anchor this is false, and a key press seen by the filter can still turn it true.
    m_byKeys = m_anchor && m_focusBefore == m_anchor;
    // Watching the whole application catches keys that a field in the content accepts and that
    // would never reach keyPressEvent() here.
    qApp->installEventFilter(this);
    // With this window as the timer's context, the call is dropped if the window is destroyed
    // first.
    QTimer::singleShot(0, this, &PopoverWindow::focusFirstField);
}

// Only takes note of key presses and returns false, so that no event is held back from its
// receiver.
bool PopoverWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this)
        m_byKeys = true;
    return false;
}

// Walks the focus chain, which is a ring, until it comes back to this window. Hidden, disabled and
// click-only widgets are passed over; if none is left, the focus stays as it is.
void PopoverWindow::focusFirstField()
{
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::PopupFocusReason);
            return;
        }
    }
}

void PopoverWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    qApp->removeEventFilter(this);
    if (m_anchor) {
        QWidget *window = m_anchor->window();
        // The anchor's window is made active first, so that the widget focused below is in the
        // window that receives the keys.
        window->activateWindow();
        // After keys the focus goes back to what opened the popover where it
        // can take it; after the pointer alone, to where it was, so that a
        // click leaves no control marked as focused.
        QWidget *back = m_byKeys && m_anchor->focusPolicy() != Qt::NoFocus && m_anchor->isEnabled()
            ? m_anchor.data()
            : m_focusBefore.data();
        // The remembered widget may have been destroyed, which leaves null, or moved to another
        // window; then the focus is left alone.
        if (back && back->window() == window)
            back->setFocus(Qt::PopupFocusReason);
    }
    // Sent after the focus has gone back, so that a receiver may move it elsewhere without being
    // overruled here.
    emit closed();
}

} // namespace MoreUI
