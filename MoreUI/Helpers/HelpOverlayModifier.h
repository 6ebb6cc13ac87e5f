#pragma once

#include "MoreUI/Helpers/HelpOverlayManager.h"
#include "MoreUI/Painting/AnimatedValue.h"

#include <QPointF>
#include <QPointer>

class QGraphicsOpacityEffect;

namespace MoreUI {

class HelpBubble;

// Shows a help bubble beside a view while the manager says help is showing,
// fading it in and out over 0.12 s. The bubble sits on the view's window,
// aligned to the view by `alignment`, pushed out by 45 points sideways and
// 20 up or down for an edge alignment (not at all for the centre), then moved
// by `offset`. While the manager's help is disabled there is no bubble.
class HelpOverlayModifier final : public QObject
{
    Q_OBJECT
public:
    // Takes ownership of `tooltip`.
    HelpOverlayModifier(QWidget *view, Qt::Alignment alignment, QPointF offset, QWidget *tooltip,
        HelpOverlayManager &manager = HelpOverlayManager::shared(),
        const AnimationClock &clock = AnimationClock::system());
    ~HelpOverlayModifier() override;

    // The bubble while it is on screen (fading included), else null.
    HelpBubble *shownBubble() const;
    // Where the bubble goes in its window's coordinates, for a bubble of `size`.
    QRect bubbleGeometry(QSize size) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void frame();

    QPointer<QWidget> m_view;
    Qt::Alignment m_alignment;
    QPointF m_offset;
    HelpOverlayManager *m_manager;
    QPointer<HelpBubble> m_bubble;
    QGraphicsOpacityEffect *m_opacity;
    AnimatedValue m_shown;
};

// A bubble of any view.
HelpOverlayModifier *helpOverlay(QWidget *view, Qt::Alignment alignment, QPointF offset, QWidget *tooltip);
// A bubble of a text shown as it stands (not looked up), its lines centred
// and never wrapped or cut.
HelpOverlayModifier *helpOverlay(QWidget *view, Qt::Alignment alignment, QPointF offset, const QString &text);

} // namespace MoreUI
