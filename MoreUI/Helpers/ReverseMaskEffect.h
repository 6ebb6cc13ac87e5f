#pragma once

#include <QGraphicsEffect>
#include <QPointF>

#include <memory>

namespace MoreUI {

// Cuts the shape of a mask view out of the view it is set on: where the
// mask paints opaquely the view is erased, where it paints half-transparent
// the view fades, elsewhere the view shows. The mask is aligned inside the
// view by `alignment` and then moved by `offset`; it is never shown itself.
class ReverseMaskEffect final : public QGraphicsEffect
{
    Q_OBJECT
public:
    // Takes ownership of `mask`, which keeps its own size (or its size hint).
    ReverseMaskEffect(Qt::Alignment alignment, QPointF offset, QWidget *mask, QObject *parent = nullptr);
    ~ReverseMaskEffect() override;

protected:
    void draw(QPainter *painter) override;

private:
    Qt::Alignment m_alignment;
    QPointF m_offset;
    std::unique_ptr<QWidget> m_mask;
};

// Sets the effect on the view; returns the view.
QWidget *maskReverse(QWidget *view, Qt::Alignment alignment, QPointF offset, QWidget *mask);

} // namespace MoreUI
