#pragma once

#include <QWidget>

namespace Tavelune {

class LoFiMiniControls;
class MainViewModel;
class MuteButton;
class SoundsToggleButton;

// The audio strip at the leading side of the panel's header: the streaming
// player's previous, play/pause, next and playlist, then the ambient-sounds
// switch and the global mute. It is there whether or not the streaming page
// shows; a press anywhere on it never moves the window.
class LoFiHeaderControls final : public QWidget
{
    Q_OBJECT
public:
    explicit LoFiHeaderControls(MainViewModel &model, QWidget *parent = nullptr);

    LoFiMiniControls &miniControls() const { return *m_mini; }
    SoundsToggleButton &soundsToggle() const { return *m_sounds; }
    MuteButton &muteButton() const { return *m_mute; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_blocker;
    LoFiMiniControls *m_mini;
    SoundsToggleButton *m_sounds;
    MuteButton *m_mute;
};

} // namespace Tavelune
