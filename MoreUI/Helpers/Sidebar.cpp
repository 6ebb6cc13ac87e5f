/*
 * Slides a panel in from the left or right side of a view, driven by one progress value from 0
 * (hidden) to 1 (at rest). A change of the published flag reaches follow(), which animates the
 * progress, and frame() places the panel and the tint from it. A press on the tint only writes
 * false into the flag, so closing takes the same path as any other change. The flag must outlive
 * the sidebar.
 */
#include "MoreUI/Helpers/Sidebar.h"

#include "MoreUI/Painting/AnimationSwitch.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace MoreUI {

namespace {

// The tint over the view beside the panel; a press on it closes the sidebar.
class SidebarBackdrop final : public QWidget
{
public:
    SidebarBackdrop(QColor tint, std::function<void()> tapped, QWidget *parent)
        : QWidget(parent)
        , m_tint(tint)
        , m_tapped(std::move(tapped))
    { }

    void setOpacity(double opacity)
    {
        m_opacity = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setOpacity(m_opacity);
        painter.fillRect(rect(), m_tint);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // Keeps the press from the view beneath, whichever button it was.
        event->accept();
        if (event->button() == Qt::LeftButton)
            m_tapped();
    }

private:
    QColor m_tint;
    std::function<void()> m_tapped;
    double m_opacity = 0;
};

} // namespace

Sidebar::Sidebar(QWidget *view, Vodoziriru::Published<bool> &shown, SidebarSide side, QColor tintColor,
    bool dismissOnTap, QWidget *content, const AnimationClock &clock)
    : QObject(view)
    , m_view(view)
    , m_shown(&shown)
    , m_side(side)
    , m_panel(content)
    , m_progress(shown.get() ? 1 : 0, this, clock)
{
    if (dismissOnTap)
        m_backdrop = new SidebarBackdrop(
            tintColor, [this] { *m_shown = false; }, view);
    content->setParent(view);
    view->installEventFilter(this);
    connect(&m_progress, &AnimatedValue::changed, this, &Sidebar::frame);
    m_subscription = shown.sink([this](const bool &value) { follow(value); });
    frame();
}

void Sidebar::follow(bool shown)
{
    const double target = shown ? 1 : 0;
    // A repeated value must not restart a slide under way.
    if (target == m_progress.target())
        return;
    m_progress.animateTo(
        target, animationsEnabled(m_view) ? Animation::easeInOut(slideSeconds) : Animation::none());
    frame();
}

bool Sidebar::eventFilter(QObject *, QEvent *event)
{
    // The filter is installed on the view alone, so the watched object needs no check.
    if (event->type() == QEvent::Resize)
        frame();
    return false;
}

void Sidebar::frame()
{
    if (!m_view || !m_panel)
        return;
    const double progress = m_progress.value();
    // The target makes the panel visible from the first frame of opening, the progress keeps it
    // visible until closing has finished.
    const bool present = progress > 0 || m_progress.target() > 0;
    const QSize room = m_view->size();
    const int wanted
        = std::clamp(m_panel->sizeHint().width(), m_panel->minimumWidth(), m_panel->maximumWidth());
    // A panel wanting 300 in a view 200 wide gets 200.
    const int width = std::min(wanted, room.width());
    // Slides from just beyond its edge to lying along it.
    const int hidden = m_side == SidebarSide::left ? -width : room.width();
    const int rest = m_side == SidebarSide::left ? 0 : room.width() - width;
    // On the right of a view 800 wide, a 300 wide panel moves from 800 to 500; at progress 0.25 it
    // stands at 725.
    m_panel->setGeometry(int(std::lround(hidden + (rest - hidden) * progress)), 0, width, room.height());
    if (m_backdrop) {
        m_backdrop->setGeometry(QRect(QPoint(), room));
        static_cast<SidebarBackdrop *>(m_backdrop.data())->setOpacity(progress);
        m_backdrop->setVisible(present);
        // Raised before the panel, which thereby ends up on top of the tint.
        m_backdrop->raise();
    }
    m_panel->setVisible(present);
    m_panel->raise();
}

Sidebar *sidebar(QWidget *view, Vodoziriru::Published<bool> &shown, SidebarSide side, QColor tintColor,
    bool dismissOnTap, QWidget *content)
{
    // The view owns the returned object, so the caller need not keep it.
    return new Sidebar(view, shown, side, tintColor, dismissOnTap, content);
}

} // namespace MoreUI
