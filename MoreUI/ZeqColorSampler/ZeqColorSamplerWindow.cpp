/*
 * Runs one sampling from grab to result. Each pointer move cuts a square out of the frozen
 * screens, reports it to the delegate's block, moves the window and hands the picture to the view.
 * A click or a cancel first ends the run and then gives the delegate its result. The running flag
 * is what keeps that result from being given twice, because hiding the window comes back as a
 * cancel.
 */
#include "MoreUI/ZeqColorSampler/ZeqColorSamplerWindow.h"

#include "MoreUI/ZeqColorSampler/ZeqColorSamplerDelegate.h"
#include "MoreUI/ZeqColorSampler/ZeqColorSamplerView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace MoreUI {

ZeqColorSamplerWindow::ZeqColorSamplerWindow(FrozenScreens screens, ZeqColorSamplerDelegate *delegate)
    : QWidget(nullptr,
        Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint
            | Qt::NoDropShadowWindowHint)
    , m_screens(std::move(screens))
    , m_delegate(delegate)
    , m_view(new ZeqColorSamplerView(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    setFixedSize(loupeSize, loupeSize);
    // Without a compositor the clear corners would show: the window itself is round.
    setMask(QRegion(rect(), QRegion::Ellipse));
    // Without tracking, moves would arrive only while a button is down.
    setMouseTracking(true);
    setCursor(Qt::BlankCursor);
    m_view->setGeometry(rect());
    m_view->setPixelZoom(m_pixelZoom);
}

int ZeqColorSamplerWindow::capturedPixels(double zoom)
{
    const int count = int(std::ceil(loupeSize / zoom));
    // At zoom 7, 125 / 7 = 17.9 rounds up to 18 and then to 19; at zoom 2, 63 is odd already and
    // stays.
    return count % 2 == 0 ? count + 1 : count;
}

bool ZeqColorSamplerWindow::begin(QPointF pointer)
{
    // Set first, so that end() does its work if a grab is refused below.
    m_running = true;
    // Placed and filled before it is shown, so the loupe doesn't appear empty or elsewhere first.
    pointerMoved(pointer);
    show();
    raise();
    activateWindow();
    // The native window is looked up only after show(), which creates it; the grabs need it.
    QWindow *window = windowHandle();
    if (!window || !window->setMouseGrabEnabled(true) || !window->setKeyboardGrabEnabled(true)) {
        // Gives back a grab that may have succeeded and hides. The delegate hears nothing; the
        // caller learns of it from the false.
        end();
        return false;
    }
    return true;
}

void ZeqColorSamplerWindow::end()
{
    if (!m_running)
        return;
    // Cleared before hide(), whose hide event calls cancel(): with the flag still set, an ordinary
    // end would be reported as a cancelled run.
    m_running = false;
    if (QWindow *window = windowHandle()) {
        window->setKeyboardGrabEnabled(false);
        window->setMouseGrabEnabled(false);
    }
    hide();
}

void ZeqColorSamplerWindow::cancel()
{
    if (!m_running)
        return;
    end();
    if (m_delegate)
        m_delegate->finishSampling(std::nullopt);
}

void ZeqColorSamplerWindow::pointerMoved(QPointF global)
{
    m_pointer = global;
    QImage captured = m_screens.around(global, capturedPixels(m_pixelZoom));
    if (captured.isNull())
        return; // off every screen: the loupe keeps its last picture and place
    m_image = std::move(captured);
    if (m_delegate && m_delegate->locationChangedBlock()) {
        if (const auto centre = m_screens.colorAt(global))
            m_delegate->locationChangedBlock()(m_image, *centre);
    }
    // Floor, not truncation, keeps this right at negative coordinates: -0.5 belongs to pixel -1.
    // At x = 300.6 the window starts at 300 - 62 = 238 and has 62 pixels on either side of pixel
    // 300.
    move(int(std::floor(global.x())) - loupeSize / 2, int(std::floor(global.y())) - loupeSize / 2);
    m_view->setImage(m_image);
}

void ZeqColorSamplerWindow::mouseMoveEvent(QMouseEvent *event)
{
    pointerMoved(event->globalPosition());
}

void ZeqColorSamplerWindow::mousePressEvent(QMouseEvent *event)
{
    if (!m_running)
        return;
    if (!frameGeometry().contains(event->globalPosition().toPoint()))
        return; // the pointer outran the loupe
    // Read from the frozen screens, not from the enlarged picture. Any mouse button picks.
    const std::optional<QColor> color = m_screens.colorAt(event->globalPosition());
    end();
    if (m_delegate)
        m_delegate->finishSampling(color);
}

void ZeqColorSamplerWindow::wheelEvent(QWheelEvent *event)
{
    const QPoint angle = event->angleDelta();
    // Touchpads may give pixel deltas; a wheel gives angles, 120 to a notch. Only the sign counts
    // beyond the small dead zone, so an event changes the zoom by one step at most.
    const double delta = !event->pixelDelta().isNull() ? event->pixelDelta().y() : angle.y() / 120.0;
    if (delta > 0.01)
        m_pixelZoom += 1;
    else if (delta < -0.01)
        m_pixelZoom -= 1;
    m_pixelZoom = std::clamp(m_pixelZoom, minZoom, maxZoom);
    m_view->setPixelZoom(m_pixelZoom);
    // The number of captured pixels depends on the zoom, so a new square is cut; the view repaints
    // when it receives it.
    pointerMoved(event->globalPosition());
    event->accept();
}

void ZeqColorSamplerWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        cancel();
    event->accept(); // no other key goes anywhere
}

void ZeqColorSamplerWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Catches a hide that came from elsewhere; after end() the flag is already down and this does
    // nothing.
    cancel();
}

bool ZeqColorSamplerWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate)
        cancel();
    return QWidget::event(event);
}

} // namespace MoreUI
