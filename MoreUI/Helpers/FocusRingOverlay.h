#pragma once

#include <QPointer>
#include <QWidget>

class QPainter;

namespace MoreUI {

// The ring that marks what has the keyboard focus, drawn just inside its
// rectangle (so no parent clips it), or round it where the control asks for
// room, above its siblings and never in the pointer's way. It rings a widget from beside it, or a part that a
// widget paints itself from inside that widget.
class FocusRingOverlay final : public QWidget
{
    Q_OBJECT
public:
    explicit FocusRingOverlay(QWidget *parent = nullptr);

    // Over `target`, as its sibling, following it when called again.
    void track(QWidget *target);
    // Over `rect` of `owner`, as its child.
    void ringPart(QWidget *owner, const QRect &rect, qreal radius);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void placeOn(QWidget *parent, const QRect &geometry, bool visible, bool restack);

    QPointer<QWidget> m_scheme; // the widget whose colour scheme the ring follows
    qreal m_radius = 6;
};

// The corner radius of the focus ring round `widget`, to follow its edge (6 unless set).
void setFocusRingRadius(QWidget &widget, qreal radius);
// The ring round `widget` `outset` pixels outside it rather than along its
// inside: for a control whose edge has the ring's colour. Its parent leaves
// that room round it.
void setFocusRingOutset(QWidget &widget, int outset);

// The ring itself, just inside `rect`, in the focus colour of the scheme
// (dark or light): for a control that rings what it paints.
void paintFocusRing(QPainter &painter, const QRectF &rect, qreal radius, bool dark);

} // namespace MoreUI
