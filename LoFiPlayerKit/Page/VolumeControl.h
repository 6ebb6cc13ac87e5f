#pragma once

#include "LoFiPlayerKit/LoFiClock.h"
#include "MoreUI/Painting/AnimatedValue.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace LoFiPlayerKit {

class ControlButton;
class FlatSlider;
class OverlayState;

// The right-hand group of the player's control row: a speaker that mutes and
// restores the volume, the volume bar, and a lock that switches the video
// service's own controls on and off (also with Ctrl+U anywhere in the
// window). It keeps its own copy of the volume, which the page's stored
// volume does not move while the user drags and for 0.25 s after. An unmute
// restores the last audible volume, at least 1. Each hint from the player
// shakes the lock and lights it briefly. Volumes run from 0 to 100. Main thread.
class VolumeControl final : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds dragEndDelay { 250 };

    VolumeControl(double value, std::function<void(double)> onChange, OverlayState &overlayState,
        std::function<void(bool)> onToggleOverlay, std::shared_ptr<LoFiClock> clock = LoFiClock::system(),
        QWidget *parent = nullptr);
    ~VolumeControl() override;

    // The page's stored volume changed.
    void setValue(double value);

    bool isMuted() const { return m_isMuted; }
    double lastNonZero() const { return m_lastNonZero; }
    double localValue() const;
    bool dragging() const { return m_dragging; }
    double shakePhase() const { return m_shakePhase; }
    // 1 while the lock shows its highlight colour, 0 when it is back to normal.
    double lockHighlight() const { return m_highlight.value(); }

    ControlButton &speakerButton() const { return *m_speaker; }
    FlatSlider &slider() const { return *m_slider; }
    ControlButton &lockButton() const { return *m_lock; }

    void setAnimationClock(const MoreUI::AnimationClock &clock);

protected:
    void changeEvent(QEvent *event) override;

private:
    void toggleMute();
    void sliderReported(double v);
    void toggleOverlay();
    void hintUnlock();
    void refreshLock();
    void refreshColors();
    void placeLock();

    std::function<void(double)> m_onChange;
    OverlayState &m_overlay;
    std::function<void(bool)> m_onToggleOverlay;
    std::shared_ptr<LoFiClock> m_clock;
    double m_value = 0; // the page's volume as last seen
    bool m_isMuted = false;
    double m_lastNonZero = 50;
    double m_shakePhase = 0;
    bool m_dragging = false;
    LoFiClock::Ticket m_dragEndDebounce;
    ControlButton *m_speaker;
    FlatSlider *m_slider;
    QWidget *m_lockHolder;
    ControlButton *m_lock;
    MoreUI::AnimatedValue m_shake;
    MoreUI::AnimatedValue m_highlight;
};

} // namespace LoFiPlayerKit
