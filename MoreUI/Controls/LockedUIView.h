#pragma once

#include "MoreUI/Controls/LoadingView.h"

namespace MoreUI {

// A dimmed, blurred plate with a spinner that takes every click, so the
// views beneath cannot be used. It darkens to 30 % black over one second
// the first time it is shown; the spinner fades in on its own.
class LockedUIView final : public QWidget
{
    Q_OBJECT
public:
    explicit LockedUIView(QWidget *parent = nullptr);

    double plateOpacity() const { return m_opacity.value(); }
    void setAnimationClock(const AnimationClock &clock);

    QSize sizeHint() const override { return { 80, 60 }; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    AnimatedValue m_opacity;
    LoadingView *m_spinner;
    QImage m_plate; // the blurred black plate, made again on resize
    bool m_appeared = false;
};

// Lays a LockedUIView over `view`, covering it as it resizes; returns it.
LockedUIView *loadingModLockUi(QWidget *view);

} // namespace MoreUI
