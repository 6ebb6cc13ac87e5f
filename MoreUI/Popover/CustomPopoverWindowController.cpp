/*
 * Ties the window's opacity to an animated value: fadeOutAndClose() sends it towards 0, each
 * change is passed to the window, and the end of the fade closes it, after which it is deleted and
 * the pointer turns null.
 */
#include "MoreUI/Popover/CustomPopoverWindowController.h"

#include "MoreUI/Popover/CustomPopoverWindow.h"

namespace MoreUI {

CustomPopoverWindowController::CustomPopoverWindowController(
    QWidget *content, QObject *parent, const AnimationClock &clock)
    : QObject(parent)
    , m_window(new CustomPopoverWindow(content))
    , m_alpha(1, this, clock)
{
    m_window->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_window, &CustomPopoverWindow::resignedActive, this,
        &CustomPopoverWindowController::windowDidResignKey);
    connect(&m_alpha, &AnimatedValue::changed, this, [this] {
        if (!m_window)
            return;
        m_window->setWindowOpacity(m_alpha.value());
        if (!m_alpha.isAnimating() && m_alpha.value() <= 0)
            m_window->close();
    });
}

CustomPopoverWindowController::~CustomPopoverWindowController()
{
    // The window was made without a parent, so one that was never closed has to be deleted here.
    delete m_window;
}

void CustomPopoverWindowController::showWindow(const QPoint &topLeft)
{
    if (!m_window)
        return;
    m_window->adjustSize();
    m_window->move(topLeft);
    m_window->show();
}

void CustomPopoverWindowController::fadeOutAndClose()
{
    // A fade under way already has the target 0, so losing the activation again does not restart
    // it.
    if (!m_window || m_alpha.target() <= 0)
        return;
    m_alpha.animateTo(0, Animation::easeInOut(0.5));
}

} // namespace MoreUI
