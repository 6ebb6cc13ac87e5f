/*
 * Runs the stored handler on every trigger of the action, which as parent also ends this object's
 * life.
 */
#include "LoFiPlayerKit/Menu/VideoMenuAction.h"

#include <QAction>

namespace LoFiPlayerKit {

VideoMenuAction::VideoMenuAction(std::function<void()> handler, QAction *item)
    : QObject(item)
    , m_handler(std::move(handler))
{
    connect(item, &QAction::triggered, this, &VideoMenuAction::fire);
}

void VideoMenuAction::fire()
{
    m_handler();
}

} // namespace LoFiPlayerKit
