#pragma once

#include "Tavelune/Shell/CommandMenu.h"

namespace LoFiPlayerKit {
class LoFiTransport;
}

namespace Tavelune {

class AudioMute;
class MainViewModel;
class MenuKeyGate;
class MurmelSliderPanelViewModel;

// The Audio menu: the streamed music's transport (play, tracks, playlist,
// favourite, seeking, rate), the ambient sounds and the one mute.
class AudioMenuCommands final : public CommandMenu
{
    Q_OBJECT
public:
    AudioMenuCommands(MainViewModel &model, MenuKeyGate &gate, AudioMute &mute, MurmelSliderPanelViewModel &tiles,
        QObject *parent = nullptr);

    enum Item { lofiPlayPause, prevTrack, nextTrack, playlist, favorite, back15, forward15, fromStart, faster,
        slower, sounds, muteItem };
    QAction &item(Item which) const { return *actions().at(which); }

protected:
    void updateTitles() override;

private:
    LoFiPlayerKit::LoFiTransport &m_transport;
    AudioMute &m_mute;
    MurmelSliderPanelViewModel &m_tiles;
};

} // namespace Tavelune
