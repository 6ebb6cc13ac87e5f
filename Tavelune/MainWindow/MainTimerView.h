#pragma once

#include "Tavelune/MainWindow/PanelText.h"
#include "Tavelune/Timer/AppState.h"

#include "MoreUI/Painting/RepeatingPulse.h"

#include <QPen>
#include <QWidget>

namespace Tavelune {

class CountDownTimer;
class MainViewModel;
class MainWindowVisibility;

// The big countdown: the state title over the minutes and seconds, in the
// overtime colour once the time has run out. While paused with the panel in
// sight the whole view pulses. A changed figure repaints only its own digits.
class MainTimerView final : public QWidget
{
    Q_OBJECT
public:
    MainTimerView(MainViewModel &modelWnd, CountDownTimer &model, MainWindowVisibility &windowVisibility,
        QWidget *parent = nullptr);

    QSize sizeHint() const override;

    // The state title's string-table key.
    QString titleKey() const;
    QString minutesText() const;
    QString secondsText() const;
    bool pulses() const { return m_pulse.isRunning(); }
    double opacity() const { return m_pulse.value(); }
    void setAnimationClock(const MoreUI::AnimationClock &clock) { m_pulse.setClock(clock); }

    // Where each part is drawn, in the view's coordinates.
    QRectF minutesRect() const;
    QRectF secondsRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override; // language

private:
    struct Face
    {
        AppState state = AppState::idle;
        bool breakMode = false;
        int minutes = 0;
        int seconds = 0;

        bool operator==(const Face &) const = default;
    };

    void refresh();
    void showTitle();
    void followPulse();
    void paintContent(QPainter &painter, const QRectF &exposed);
    QRectF separatorRect() const;

    MainViewModel &m_modelWnd;
    CountDownTimer &m_model;
    MainWindowVisibility &m_visibility;
    Face m_face;
    // The texts keep their layouts from one repaint to the next.
    PanelText m_title;
    PanelText m_minutes;
    PanelText m_separator;
    PanelText m_seconds;
    QPen m_textPen; // kept, so that a paint makes no pen
    QPen m_figurePen;
    double m_titleHeight = 0;
    double m_rowHeight = 0;
    MoreUI::RepeatingPulse m_pulse { 1.0, 0.2, 0.7, this };
};

} // namespace Tavelune
