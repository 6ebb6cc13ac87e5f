#pragma once

#include "LoFiPlayerKit/LoFiClock.h"
#include "Vodoziriru/Flow/Binding.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace LoFiPlayerKit {

class ControlButton;
class OverlayState;
class VolumeControl;

// The row of player controls beside the video, 44 points high: the playlist
// button at the left, previous, play/pause, next and the dice in the middle
// and the volume group at the right. The groups keep their size; only the
// gaps between them give way. It holds no state: refresh() reads the inputs
// again, and every action goes out through them. Main thread.
class PlayerControlsView final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 44;

    struct Inputs
    {
        std::function<bool()> isPlaying;
        std::function<bool()> showsLoadingSpinner;
        Vodoziriru::Flow::Binding<bool> showPlaylist;
        std::function<void()> onPrev;
        std::function<void()> onTogglePlayPause;
        std::function<void()> onNext;
        std::function<void()> onDice;
        std::function<double()> volume;
        std::function<void(double)> onVolumeChanged;
        OverlayState *overlayState = nullptr;
        std::function<void(bool)> onToggleOverlay;
    };

    PlayerControlsView(
        Inputs inputs, std::shared_ptr<LoFiClock> clock = LoFiClock::system(), QWidget *parent = nullptr);

    void refresh();

    // The playlist button's group, where the controls' playlist popover points.
    QWidget &playlistGroup() const { return *m_playlistGroup; }
    ControlButton &playlistButton() const { return *m_playlist; }
    ControlButton &previousButton() const { return *m_previous; }
    ControlButton &playButton() const { return *m_play; }
    ControlButton &nextButton() const { return *m_next; }
    ControlButton &diceButton() const { return *m_dice; }
    VolumeControl &volumeControl() const { return *m_volume; }
    QWidget &transportGroup() const { return *m_transportGroup; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    Inputs m_inputs;
    QWidget *m_playlistGroup;
    ControlButton *m_playlist;
    QWidget *m_transportGroup;
    ControlButton *m_previous;
    ControlButton *m_play;
    ControlButton *m_next;
    ControlButton *m_dice;
    VolumeControl *m_volume;
};

// Stacks the video and the control row in one column: the row under the
// video with the spare height below it, or above it with the spare height
// above. The video takes its 16:9 height for the width plus its top inset.
class PlayerView final : public QWidget
{
    Q_OBJECT
public:
    enum class ControlsPosition { top, bottom };

    PlayerView(QWidget *video, QWidget *controls, ControlsPosition position, QWidget *parent = nullptr);

    // The video's height at `width`: 12 points of inset above a 16:9 frame
    // 17 points in from each side.
    static int videoHeight(int width);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_video;
    QWidget *m_controls;
    ControlsPosition m_position;
};

} // namespace LoFiPlayerKit
