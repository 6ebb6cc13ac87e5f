#pragma once

#include "MoreUI/Painting/AnimatedValue.h"

#include "Vodoziriru/Flow/Cancellable.h"
#include "Vodoziriru/Flow/Published.h"

#include <QWidget>

namespace MoreUI {

// A thin progress bar: a grey track across the whole view and over it, from
// the left, a fill of the bound ratio of the width (0 empty, 1 full) that
// glides linearly to each new ratio; both ends are rounded. The bound value
// must outlive the view.
class ProgressLine final : public QWidget
{
    Q_OBJECT
public:
    ProgressLine(Vodoziriru::Published<double> &progressRatio, const QColor &fillColor, QWidget *parent = nullptr);

    // The fill's width for a ratio: never past the track, and nothing for a
    // ratio below zero or not a number.
    static double fillWidth(double ratio, double width);
    // The ratio drawn now, part way to the bound one while it glides.
    double shownRatio() const { return m_shown.value(); }
    void setAnimationClock(const AnimationClock &clock) { m_shown.setClock(clock); }

    QSize sizeHint() const override { return { 120, 4 }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fillColor;
    AnimatedValue m_shown;
    std::shared_ptr<Vodoziriru::Flow::Cancellable> m_subscription;
};

} // namespace MoreUI
