/*
 * Shapes the playlist popover's window and drives its opacity. place() stores one placement, which
 * the window's cut, bubbleRect() and paintEvent() then read, so it has to run before their results
 * fit the anchor. A fade is a chain of single clock callbacks: fade() records where it starts and
 * ends, and fadeStep() sets the level for the time elapsed and books its own next call until the
 * duration is used up.
 */
#include "LoFiPlayerKit/Playlist/PlaylistPopoverWindow.h"

#include "LoFiPlayerKit/FormStyle.h"
#include "MoreUI/Backgrounds/Material.h"
#include "MoreUI/Helpers/AccessibleRole.h"
#include "MoreUI/Helpers/PopupWindowLook.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/ColorScheme.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace LoFiPlayerKit {

PlaylistPopoverWindow::PlaylistPopoverWindow(QWidget *anchor, std::shared_ptr<LoFiClock> clock)
    : QWidget(anchor->window(), Qt::Tool | Qt::FramelessWindowHint)
    , m_clock(std::move(clock))
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setObjectName(QStringLiteral("PlaylistPopover"));
    // Read as a window of its own when it takes the keys, named as its button.
    MoreUI::setAccessibleRole(*this, QAccessible::Window);
    setAccessibleName(MoreUI::localized(QStringLiteral("lofi_a11y_playlist")));
    MoreUI::preparePopupWindow(this);
    MoreUI::takePalette(this, anchor);
}

void PlaylistPopoverWindow::place(const QRect &anchor, const QSize &bubble, const QRect &available)
{
    m_placement = MoreUI::placePopover(anchor, bubble, Qt::BottomEdge, available);
    setGeometry(m_placement.frame);
    MoreUI::shapePopupWindow(this, MoreUI::popoverOutline(QRectF(rect()), m_placement, cornerRadius));
    update();
}

QRect PlaylistPopoverWindow::bubbleRect() const
{
    return MoreUI::popoverBubbleRect(size(), m_placement.arrowEdge);
}

void PlaylistPopoverWindow::fade(qreal to, std::chrono::milliseconds duration, std::function<void()> done)
{
    // The start is the present level, so a fade that interrupts another goes on from there without
    // a jump.
    m_fade = { m_level, to, m_clock->now(), duration, std::move(done) };
    fadeStep();
}

void PlaylistPopoverWindow::fadeStep()
{
    const auto elapsed = m_clock->now() - m_fade.start;
    // A duration of zero counts as finished, which avoids the division and makes fade() call
    // `done` before it returns.
    const qreal progress = m_fade.duration.count() > 0
        ? std::clamp(qreal(elapsed.count()) / m_fade.duration.count(), 0.0, 1.0)
        : 1.0;
    setOpacityLevel(m_fade.from + (m_fade.to - m_fade.from) * progress);
    if (progress < 1) {
        // The last wait is cut to what remains: 96 ms into a fade of 100 ms it is 4 ms, not 16.
        const auto next = std::min(frameInterval, m_fade.duration - elapsed);
        m_fadeTicket = m_clock->after(next, [this] { fadeStep(); });
        return;
    }
    m_fadeTicket.reset();
    // The function is moved out before it runs, because it may start a new fade, which writes to
    // m_fade.
    if (auto done = std::exchange(m_fade.done, nullptr))
        done();
}

void PlaylistPopoverWindow::setOpacityLevel(qreal level)
{
    m_level = level;
    // A window is translucent where a compositor runs, the one that shows its opacity.
    if (testAttribute(Qt::WA_TranslucentBackground))
        setWindowOpacity(level);
}

void PlaylistPopoverWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, so the outline's line lies whole inside the window.
    const QPainterPath panel
        = MoreUI::popoverOutline(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_placement, cornerRadius);
    QColor fill = MoreUI::materialTint(MoreUI::Material::menu, MoreUI::colorScheme(this));
    if (!testAttribute(Qt::WA_TranslucentBackground))
        fill.setAlpha(255);
    p.fillPath(panel, fill);
    p.strokePath(panel, QPen(FormStyle::from(palette()).surface(0.12), 1));
}

} // namespace LoFiPlayerKit
