#pragma once

#include "Tavelune/LoFi/MiniControlButton.h"

namespace Tavelune {

// The header's global mute of ambient sounds and streamed music, drawn in
// the palette's "today" colour while muted.
class MuteButton final : public MiniControlButton
{
    Q_OBJECT
public:
    explicit MuteButton(QWidget *parent = nullptr);

private:
    void refresh();
};

} // namespace Tavelune
