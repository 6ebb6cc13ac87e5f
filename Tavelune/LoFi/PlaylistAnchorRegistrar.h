#pragma once

#include <QWidget>

namespace LoFiPlayerKit {
class LoFiTransport;
}

namespace Tavelune {

// Lies over the header's playlist button and offers itself to the transport
// as the anchor of the playlist opened from the header, in place of any
// earlier anchor. Once it is gone the transport's provider gives none. Takes
// no clicks.
class PlaylistAnchorRegistrar final : public QWidget
{
    Q_OBJECT
public:
    // Follows the size of `anchored`, its parent.
    PlaylistAnchorRegistrar(LoFiPlayerKit::LoFiTransport &transport, QWidget *anchored);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace Tavelune
