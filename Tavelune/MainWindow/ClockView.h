#pragma once

#include "Tavelune/Timer/CountDownTimer.h"

#include "MoreUI/Painting/RepeatingPulse.h"

#include <QString>
#include <QWidget>

namespace Tavelune {

class MainWindowVisibility;

// The panel's small clock: when the countdown will end, or, once it has run
// out, the time of day with a colon that blinks while the panel can be seen.
// A 12-hour locale puts an "A" or "P" mark of the current time before the hour.
// It shows the countdown's own texts, and repaints only when what it shows changed.
class ClockView final : public QWidget
{
    Q_OBJECT
public:
    ClockView(CountDownTimer &model, MainWindowVisibility &windowVisibility, QWidget *parent = nullptr,
        CountDownTimer::WallClock now = &CountDownTimer::systemNow);

    QSize sizeHint() const override;

    QString title() const;
    // "A", "P" or empty.
    QString mark() const;
    QString hourText() const { return m_face.hour; }
    QString minuteText() const { return m_face.minute; }
    bool colonBlinks() const { return m_colon.isRunning(); }
    double colonOpacity() const { return m_colon.value(); }
    void setAnimationClock(const MoreUI::AnimationClock &clock) { m_colon.setClock(clock); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Face
    {
        bool expired = false;
        QString hour;
        QString minute;
        bool twelveHour = false;
        bool afternoon = false;

        bool operator==(const Face &) const = default;
    };

    void refresh();
    void followBlinking();
    QRectF colonRect() const;

    CountDownTimer &m_model;
    MainWindowVisibility &m_visibility;
    CountDownTimer::WallClock m_now;
    Face m_face;
    MoreUI::RepeatingPulse m_colon { 1.0, 0.0, 0.6, this };
};

} // namespace Tavelune
