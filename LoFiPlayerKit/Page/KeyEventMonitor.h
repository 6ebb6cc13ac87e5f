#pragma once

#include "MoreUI/Helpers/KeyboardEvent.h"

#include <QObject>

#include <functional>
#include <memory>

namespace MoreUI {
class KeyEventInterceptor;
}

namespace LoFiPlayerKit {

// Lets the streaming page see the key presses of every window of the
// program and keep the ones it handles from everything else, the menus'
// shortcuts included: the first update() installs the handler it is given,
// later ones keep it, and the monitor's end removes it. Only presses are
// offered. Main thread.
class KeyEventMonitor final : public QObject
{
    Q_OBJECT
public:
    // True: the press was handled and goes no further.
    using Handler = std::function<bool(const MoreUI::KeyboardEvent &event)>;

    explicit KeyEventMonitor(QObject *parent = nullptr);
    ~KeyEventMonitor() override;

    void update(Handler onKeyDown);
    bool isInstalled() const { return bool(m_monitor); }

private:
    std::unique_ptr<MoreUI::KeyEventInterceptor> m_monitor;
};

} // namespace LoFiPlayerKit
