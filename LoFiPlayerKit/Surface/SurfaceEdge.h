#pragma once

#include <QWidget>

namespace LoFiPlayerKit {

// The faint white line along a rounded frame, drawn over everything inside
// it. Takes no clicks.
class SurfaceEdge final : public QWidget
{
    Q_OBJECT
public:
    SurfaceEdge(qreal cornerRadius, qreal opacity, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_cornerRadius;
    qreal m_opacity;
};

} // namespace LoFiPlayerKit
