#pragma once

#include "Tavelune/Timer/Ports/NotificationViewModel.h"

#include "MoreUI/Painting/AnimatedValue.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace Tavelune {

// The experimental blink: a rounded bar without text that fades in at each
// change of the model's signal and fades out 1.4 s after it. A second request
// within that time does not extend it: each request schedules its own hide.
// It takes no clicks.
class NotificationView final : public QWidget
{
    Q_OBJECT
public:
    static constexpr double shownSeconds = 1.4;
    // Runs `work` on the main queue after `seconds`.
    using Scheduler = std::function<void(double seconds, std::function<void()> work)>;

    explicit NotificationView(NotificationViewModel &model, QWidget *parent = nullptr,
        Scheduler schedule = {}, const MoreUI::AnimationClock &clock = MoreUI::AnimationClock::system());

    bool shown() const { return m_shown; }
    double barOpacity() const { return m_opacity.value(); }
    QSize sizeHint() const override { return { 200, 50 }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setShown(bool shown);

    Scheduler m_schedule;
    MoreUI::AnimatedValue m_opacity;
    bool m_shown = false;
    std::shared_ptr<void> m_subscription;
};

} // namespace Tavelune
