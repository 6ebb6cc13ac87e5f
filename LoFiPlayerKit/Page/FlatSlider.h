#pragma once

#include "LoFiPlayerKit/LoFiClock.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace LoFiPlayerKit {

// A thin volume bar from 0 to 100 without steps: a press sets the volume at
// the pointer, a drag follows it, and the release reports the final volume
// at once and again 0.12 s later unless a new drag begins meanwhile. The
// fill never shrinks below the bar's 8-point height. Reached by Tab, the
// arrows move it by 5 and Home and End take it to either end, ahead of the
// window's shortcuts. Screen readers read and set it as a slider named
// "Volume". A slider with no width takes no input. Main thread.
class FlatSlider final : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds commitDelay { 120 };
    static constexpr qreal barHeight = 8;
    static constexpr double keyStep = 5;

    FlatSlider(std::function<void(double)> onChange, QColor trackColor, QColor fillColor,
        std::shared_ptr<LoFiClock> clock = LoFiClock::system(), QWidget *parent = nullptr);

    double value() const { return m_value; }
    void setValue(double value);
    // Sets and reports a volume, clamped to 0 to 100, as the keys and
    // assistive technologies do.
    void setByKeys(double value);
    // The volume drawn now: the drag's while one runs.
    double shownValue() const { return m_draft.value_or(m_value); }
    void setColors(QColor trackColor, QColor fillColor);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void dragTo(qreal x);

    std::function<void(double)> m_onChange;
    QColor m_track;
    QColor m_fill;
    std::shared_ptr<LoFiClock> m_clock;
    double m_value = 0;
    std::optional<double> m_draft;
    bool m_dragging = false;
    LoFiClock::Ticket m_delayedCommit;
};

} // namespace LoFiPlayerKit
