#pragma once

#include <QObject>

#include <functional>

class QAction;

namespace LoFiPlayerKit {

// What one item of the video menu does: a child of its menu action, fired by
// the action's trigger. Lives as long as the action does.
class VideoMenuAction final : public QObject
{
    Q_OBJECT
public:
    VideoMenuAction(std::function<void()> handler, QAction *item);

    void fire();

private:
    std::function<void()> m_handler;
};

} // namespace LoFiPlayerKit
