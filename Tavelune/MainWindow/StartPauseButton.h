#pragma once

#include "Tavelune/Timer/AppState.h"

#include "MoreUI/Painting/AnimatedValue.h"

#include <QAbstractButton>

namespace Tavelune {

class MainViewModel;

// The large square button beside the display: a press starts, pauses or
// resumes the countdown, or stops the alarm, all through the view model. Its
// icon shows the timer state, its fill the focus or break mode.
class StartPauseButton final : public QAbstractButton
{
    Q_OBJECT
public:
    explicit StartPauseButton(MainViewModel &model, QWidget *parent = nullptr);

    QSize sizeHint() const override { return { 121, 121 }; }

    // The symbol of the timer state.
    static QString iconName(AppState state);
    // What a press does now, as assistive technologies name the button: "Start", "Pause".
    static QString actionName(AppState state);
    QString shownIcon() const { return iconName(m_state); }
    // The fill of the moment: the focus colour, the break colour or a blend while it changes.
    QColor fillColour() const;
    void setAnimationClock(const MoreUI::AnimationClock &clock);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    QRectF iconRect() const;
    // What the icon change paints over: both icons' pixels along their travel.
    QRect iconChangeBand() const;

    MainViewModel &m_model;
    AppState m_state = AppState::idle;
    AppState m_previousState = AppState::idle;
    bool m_breakMode = false;
    MoreUI::AnimatedValue m_breakFill { 0, this }; // 0 focus colour, 1 break colour
    MoreUI::AnimatedValue m_iconChange { 1, this }; // 0 the old icon, 1 the new one
    QRect m_iconBand; // repainted on each frame of the icon change, not the whole button
};

} // namespace Tavelune
