#include "Tavelune/Timer/Ports/LoFiTransport.h"

namespace Tavelune {

void LoFiTransport::play()
{
    if (onPlay)
        onPlay();
}

void LoFiTransport::pause()
{
    if (onPause)
        onPause();
}

void LoFiTransport::setMuted(bool muted)
{
    if (m_muted != muted) {
        m_muted = muted;
        sendObjectWillChange();
    }
    if (onSetMuted)
        onSetMuted(muted);
}

} // namespace Tavelune
