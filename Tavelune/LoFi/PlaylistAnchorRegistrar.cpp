#include "Tavelune/LoFi/PlaylistAnchorRegistrar.h"

#include "LoFiPlayerKit/LoFiTransport.h"

#include <QEvent>
#include <QPointer>

namespace Tavelune {

PlaylistAnchorRegistrar::PlaylistAnchorRegistrar(LoFiPlayerKit::LoFiTransport &transport, QWidget *anchored)
    : QWidget(anchored)
{
    setObjectName(QStringLiteral("lofi.playlistAnchor"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(anchored->rect());
    anchored->installEventFilter(this);
    QPointer<QWidget> self(this);
    transport.playlistAnchorProvider = [self]() -> QWidget * { return self.data(); };
}

bool PlaylistAnchorRegistrar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == parent())
        setGeometry(parentWidget()->rect());
    return false;
}

} // namespace Tavelune
