#pragma once

#include "MoreUI/Painting/AnimatedValue.h"

#include <QWidget>

class QGraphicsOpacityEffect;

namespace MoreUI {

// Dresses content as a floating glass card: clipped to a rounded rectangle
// (radius 30) that also bounds its clicks, a frosted rim and fill with an
// inner shadow, two soft drop shadows, and 25 points of room around it for
// them. Each time it is shown it fades in over 0.3 s; its geometry never
// animates.
class VisionOSStyleView final : public QWidget
{
    Q_OBJECT
public:
    explicit VisionOSStyleView(
        QWidget *content, QWidget *parent = nullptr, const AnimationClock &clock = AnimationClock::system());

    static constexpr int padding = 25;
    static constexpr double cornerRadius = 30;

    QWidget *content() const { return m_content; }
    double shownValue() const { return m_shown.value(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QRectF cardRect() const;

    QWidget *m_content;
    AnimatedValue m_shown;
    QGraphicsOpacityEffect *m_opacity;
};

// The card around `content`.
VisionOSStyleView *applyVisionStyle(QWidget *content);

} // namespace MoreUI
