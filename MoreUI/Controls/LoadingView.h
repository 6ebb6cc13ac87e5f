#pragma once

#include "MoreUI/Painting/AnimatedValue.h"

#include <QTimer>
#include <QWidget>

namespace MoreUI {

// A spinner for work of unknown length. It fades in over one second the
// first time it is shown, and turns only while it is shown.
class LoadingView final : public QWidget
{
    Q_OBJECT
public:
    explicit LoadingView(QWidget *parent = nullptr);

    static constexpr int side = 32;

    double opacity() const { return m_opacity.value(); }
    void setAnimationClock(const AnimationClock &clock);

    QSize sizeHint() const override { return { side, side }; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    const AnimationClock *m_clock = &AnimationClock::system();
    AnimatedValue m_opacity;
    QTimer m_turn;
    bool m_appeared = false;
};

} // namespace MoreUI
