#pragma once

#include "Tavelune/MainWindow/PanelText.h"
#include "Tavelune/Timer/CountDownTimer.h"

#include <QPen>
#include <QWidget>

#include <optional>

namespace Tavelune {

class MainViewModel;
class Stats;

// The small figure under the clock: while idle, the hours and minutes recorded
// today in the current mode; otherwise the minutes and seconds the countdown
// has run. A tick repaints only the figures that changed; a change of title or
// mode repaints the whole view.
class SmallTimerView final : public QWidget
{
    Q_OBJECT
public:
    SmallTimerView(MainViewModel &modelWnd, CountDownTimer &model, Stats &stats,
        CountDownTimer::WallClock now = &CountDownTimer::systemNow, QWidget *parent = nullptr);

    QSize sizeHint() const override;

    QString titleKey() const;
    // The two figures as shown, "%02d" each: hours and minutes, or minutes and seconds.
    QString firstText() const;
    QString secondText() const;
    bool showsToday() const { return m_face.idle; }

    // Where the second figure is drawn, and the row of both figures.
    QRectF secondRect() const;
    QRectF figuresRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override; // language

private:
    struct Face
    {
        bool idle = true;
        bool breakMode = false;
        int first = 0;
        int second = 0;

        bool operator==(const Face &) const = default;
    };

    void refresh();
    void showTitle();

    MainViewModel &m_modelWnd;
    CountDownTimer &m_model;
    Stats &m_stats;
    CountDownTimer::WallClock m_now;
    Face m_face;
    // The texts keep their layouts from one repaint to the next.
    PanelText m_title;
    // Only a running countdown draws the tick: its italic face is loaded then.
    std::optional<PanelText> m_tick;
    PanelText m_first;
    PanelText m_second;
    QPen m_titlePen; // kept, so that a paint makes no pen
    QPen m_figurePen;
    double m_titleHeight = 0;
    double m_rowHeight = 0;
};

} // namespace Tavelune
