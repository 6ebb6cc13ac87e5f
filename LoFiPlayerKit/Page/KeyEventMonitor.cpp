/*
 * One interceptor pointer doubles as the installed flag: update() fills it once, and the
 * destructor takes the interceptor out only if it was filled.
 */
#include "LoFiPlayerKit/Page/KeyEventMonitor.h"

#include "LoFiPlayerKit/LoFiLog.h"
#include "MoreUI/Helpers/KeyEventInterceptor.h"

namespace LoFiPlayerKit {

KeyEventMonitor::KeyEventMonitor(QObject *parent)
    : QObject(parent)
{ }

KeyEventMonitor::~KeyEventMonitor()
{
    if (!m_monitor)
        return;
    m_monitor->remove();
    qCDebug(uiLog) << "KeyEventMonitor detached";
}

void KeyEventMonitor::update(Handler onKeyDown)
{
    if (m_monitor)
        return;
    // The window argument is dropped, since the event carries its window itself.
    m_monitor = std::make_unique<MoreUI::KeyEventInterceptor>(quint32(MoreUI::KeyboardEventType::keyDown),
        [handler = std::move(onKeyDown)](const MoreUI::KeyboardEvent &event, QWidget *) { return handler(event); });
    m_monitor->install();
    qCDebug(uiLog) << "KeyEventMonitor attached";
}

} // namespace LoFiPlayerKit
