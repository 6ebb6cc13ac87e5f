#pragma once

#include "MoreUI/Painting/AnimatedValue.h"

#include "Vodoziriru/Flow/Cancellable.h"
#include "Vodoziriru/Timers/AutoconnectTimerPublisher.h"

#include <QWidget>

#include <functional>

namespace MoreUI {

// A circular gauge that creeps forward by random steps every 0.3 s while it
// is shown, rests one tick at 100 and starts again at 5.
class LoadingView2 final : public QWidget
{
    Q_OBJECT
public:
    // `random` gives a number in [0, 1); the system's generator by default.
    explicit LoadingView2(QWidget *parent = nullptr,
        Vodoziriru::TimerSource &timers = Vodoziriru::TimerSource::system(), std::function<double()> random = {});

    static constexpr double tickSeconds = 0.3;

    // The value after one tick: 5 from 100 or more, otherwise a step of 1 up
    // to (not including) 25, as `random` in [0, 1) picks, capped at 100.
    static double nextValue(double value, double random);

    double value() const { return m_value; }
    // The value drawn now, part way to value() while it moves.
    double shownValue() const { return m_shown.value(); }
    void setAnimationClock(const AnimationClock &clock) { m_shown.setClock(clock); }

    QSize sizeHint() const override { return { 24, 24 }; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void tick();

    std::shared_ptr<Vodoziriru::AutoconnectTimerPublisher> m_timer;
    std::function<double()> m_random;
    double m_value = 0;
    AnimatedValue m_shown;
    std::shared_ptr<Vodoziriru::Flow::Cancellable> m_ticks;
};

} // namespace MoreUI
