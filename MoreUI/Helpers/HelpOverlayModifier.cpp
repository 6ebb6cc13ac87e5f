/*
 * Ties a help bubble to a view and to the manager's state. Signals from the manager and the view's
 * own events lead to refresh(), which picks 0 or 1 as the target of the animated value; that
 * value's changes lead to frame(), which hides the bubble or sets its parent, colours, place and
 * opacity anew.
 */
#include "MoreUI/Helpers/HelpOverlayModifier.h"

#include "MoreUI/Helpers/AlignmentPoint.h"
#include "MoreUI/Helpers/HelpBubble.h"
#include "MoreUI/Painting/AnimationSwitch.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>

namespace MoreUI {

HelpOverlayModifier::HelpOverlayModifier(QWidget *view, Qt::Alignment alignment, QPointF offset,
    QWidget *tooltip, HelpOverlayManager &manager, const AnimationClock &clock)
    : QObject(view)
    , m_view(view)
    , m_alignment(alignment)
    , m_offset(offset)
    , m_manager(&manager)
    , m_bubble(new HelpBubble(tooltip, manager.background.get().resolve(view)))
    , m_opacity(new QGraphicsOpacityEffect(m_bubble))
    , m_shown(0, this, clock)
{
    m_bubble->setGraphicsEffect(m_opacity);
    view->installEventFilter(this);
    connect(&manager, &HelpOverlayManager::objectWillChange, this, &HelpOverlayModifier::refresh);
    connect(&m_shown, &AnimatedValue::changed, this, &HelpOverlayModifier::frame);
    refresh();
}

HelpOverlayModifier::~HelpOverlayModifier()
{
    // The bubble becomes a child of the window, not of this object, so it is deleted by hand. If
    // the window went first, the guarded pointer is null and nothing happens.
    delete m_bubble;
}

HelpBubble *HelpOverlayModifier::shownBubble() const
{
    return m_bubble && m_bubble->isVisible() ? m_bubble.data() : nullptr;
}

QRect HelpOverlayModifier::bubbleGeometry(QSize size) const
{
    const QWidget *window = m_view->window();
    const QRect view(m_view->mapTo(window, QPoint(0, 0)), m_view->size());
    const QPointF unit = alignmentPoint(m_alignment);
    const double ux = unit.x();
    const double uy = unit.y();
    // Off the edge it is aligned to, so that it does not cover the view.
    const QPointF push(ux == 0 ? -45 : ux == 1 ? 45 : 0, uy == 0 ? -20 : uy == 1 ? 20 : 0);
    // For a unit point of (1, 0), a view of 100 by 20 at (200, 100) and a bubble of 60 by 30, this
    // gives x = 200 + 40 + 45 = 285 and y = 100 + 0 - 20 = 80, before the offset.
    const QPointF at = QPointF(view.topLeft())
        + QPointF(ux * (view.width() - size.width()), uy * (view.height() - size.height())) + push + m_offset;
    return QRect(at.toPoint(), size);
}

bool HelpOverlayModifier::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
    // The view may now be in another window; frame() moves the bubble there.
    case QEvent::ParentChange:
        refresh();
        break;
    default:
        break;
    }
    return false;
}

void HelpOverlayModifier::refresh()
{
    if (!m_view || !m_bubble)
        return;
    if (!m_manager->helpEnabled.get()) {
        m_shown.setValue(0);
        frame();
        return;
    }
    const double target = m_manager->isShowing() && m_view->isVisible() ? 1 : 0;
    // Compared with the target, not the current value, so that a move or resize during a fade does
    // not start it again.
    if (target != m_shown.target())
        m_shown.animateTo(target, animationsEnabled(m_view) ? Animation::easeInOut(0.12) : Animation::none());
    frame();
}

void HelpOverlayModifier::frame()
{
    if (!m_view || !m_bubble)
        return;
    const double opacity = m_shown.value();
    // Both are tested: a fade-in starts at 0 with a target of 1 and must go on to show the bubble.
    if (opacity <= 0 && m_shown.target() <= 0) {
        m_bubble->hide();
        return;
    }
    // On the window, so that it may stand out of the view's rectangle.
    if (QWidget *window = m_view->window(); m_bubble->parentWidget() != window)
        m_bubble->setParent(window);
    // In the view's scheme and palette, which may differ from the window's.
    QPalette palette = m_view->palette();
    palette.setResolveMask(~QPalette::ResolveMask(0)); // every colour set, none inherited from the window
    m_bubble->setPalette(palette);
    m_bubble->setFill(m_manager->background.get().resolve(m_view));
    m_bubble->setGeometry(bubbleGeometry(m_bubble->sizeHint()));
    m_opacity->setOpacity(opacity);
    m_bubble->raise();
    // Has to follow setParent(), which hides a widget.
    m_bubble->show();
}

HelpOverlayModifier *helpOverlay(QWidget *view, Qt::Alignment alignment, QPointF offset, QWidget *tooltip)
{
    return new HelpOverlayModifier(view, alignment, offset, tooltip);
}

HelpOverlayModifier *helpOverlay(QWidget *view, Qt::Alignment alignment, QPointF offset, const QString &text)
{
    auto *label = new QLabel(text);
    // Characters that look like rich text markup are shown as typed.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(false);
    return helpOverlay(view, alignment, offset, label);
}

} // namespace MoreUI
