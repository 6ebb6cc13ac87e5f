#pragma once

#include "MoreUI/Painting/AnimatedValue.h"

#include "Vodoziriru/Flow/Published.h"

#include <QColor>
#include <QPointer>

namespace MoreUI {

enum class SidebarSide { left, right };

// A panel that slides in over a view from its left or right edge while
// `shown` is true, and out again when it turns false, on the ease-in-out
// curve. With `dismissOnTap` a backdrop of `tintColor` fades in over the rest
// of the view, and a tap on it sets `shown` to false; without it the view
// beside the panel keeps its clicks. While hidden, nothing of it is there.
// `shown` must outlive the sidebar.
class Sidebar final : public QObject
{
    Q_OBJECT
public:
    static constexpr double slideSeconds = 0.35;

    // Takes ownership of `content`, which keeps its width (its size hint)
    // and takes the view's height.
    Sidebar(QWidget *view, Vodoziriru::Published<bool> &shown, SidebarSide side, QColor tintColor,
        bool dismissOnTap, QWidget *content, const AnimationClock &clock = AnimationClock::system());

    QWidget *panel() const { return m_panel; }
    // Null without dismissOnTap.
    QWidget *backdrop() const { return m_backdrop; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow(bool shown);
    void frame();

    QPointer<QWidget> m_view;
    Vodoziriru::Published<bool> *m_shown;
    SidebarSide m_side;
    QPointer<QWidget> m_panel;
    QPointer<QWidget> m_backdrop;
    AnimatedValue m_progress;
    std::shared_ptr<Vodoziriru::Flow::Cancellable> m_subscription;
};

// The sidebar as one call; it lives as long as the view.
Sidebar *sidebar(QWidget *view, Vodoziriru::Published<bool> &shown, SidebarSide side, QColor tintColor,
    bool dismissOnTap, QWidget *content);

} // namespace MoreUI
