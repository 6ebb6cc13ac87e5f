#pragma once

#include "Tavelune/Timer/AppState.h"

#include "MoreUI/Painting/AnimatedValue.h"

#include <QAbstractButton>

#include <optional>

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
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Both icons of a moment of the icon change as the screen gets them: their
    // tops in device pixels and their opacities in the 256 steps the raster
    // engine blends with. Two moments with the same frame paint the same pixels.
    struct IconFrame
    {
        int leavingTop = 0;
        int leavingOpacity = 0;
        int comingTop = 0;
        int comingOpacity = 0;
        bool operator==(const IconFrame &) const = default;
    };

    void refresh();
    void followPalette();
    void showIconChange();
    IconFrame iconFrame() const;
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
    std::optional<IconFrame> m_paintedFrame; // what the band shows; none when it may show another
};

} // namespace Tavelune
