#pragma once

#include "Tavelune/LoFi/MiniPlayState.h"

#include <QWidget>

namespace LoFiPlayerKit {
class LoFiTransport;
}

namespace Tavelune {

class MiniControlButton;

// Previous, play/pause, next and the playlist for the streaming player, in
// the header. They only call the transport, which does nothing until the
// player page has installed its callbacks. The playlist button is the
// anchor of the playlist opened from the header. Main thread.
class LoFiMiniControls final : public QWidget
{
    Q_OBJECT
public:
    explicit LoFiMiniControls(LoFiPlayerKit::LoFiTransport &transport, QWidget *parent = nullptr);

    MiniPlayState playState() const;
    MiniControlButton &previousButton() const { return *m_previous; }
    MiniControlButton &playButton() const { return *m_play; }
    MiniControlButton &nextButton() const { return *m_next; }
    MiniControlButton &playlistButton() const { return *m_playlist; }

private:
    void refresh();

    LoFiPlayerKit::LoFiTransport &m_transport;
    MiniControlButton *m_previous;
    MiniControlButton *m_play;
    MiniControlButton *m_next;
    MiniControlButton *m_playlist;
};

} // namespace Tavelune
