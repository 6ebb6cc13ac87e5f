/*
 * Turns one D-Bus signal from each bus into willSleep() and woke(), whose string tells the two
 * kinds of waking apart. The constructor makes each subscription once and keeps its result, so a
 * bus that is not connected at that moment is not tried again.
 */
#include "Platform/SystemWakeMonitor.h"

namespace Platform {

using namespace Qt::StringLiterals;

SystemWakeMonitor::SystemWakeMonitor(QDBusConnection systemBus, QDBusConnection sessionBus, QObject *parent)
    : QObject(parent)
{
    // Naming the service makes the bus connection deliver only what its owner sends.
    if (systemBus.isConnected())
        m_listensForSleep = systemBus.connect(u"org.freedesktop.login1"_s, u"/org/freedesktop/login1"_s,
            u"org.freedesktop.login1.Manager"_s, u"PrepareForSleep"_s, this, SLOT(prepareForSleep(bool)));
    if (sessionBus.isConnected())
        m_listensForScreens = sessionBus.connect(u"org.freedesktop.ScreenSaver"_s,
            u"/org/freedesktop/ScreenSaver"_s, u"org.freedesktop.ScreenSaver"_s, u"ActiveChanged"_s, this,
            SLOT(screenSaverActiveChanged(bool)));
}

SystemWakeMonitor &SystemWakeMonitor::shared()
{
    // Made on the first call and not deleted, so its destructor does not run during static
    // teardown, after the application object is gone.
    static SystemWakeMonitor *monitor = new SystemWakeMonitor;
    return *monitor;
}

void SystemWakeMonitor::prepareForSleep(bool sleeping)
{
    if (sleeping)
        emit willSleep();
    else
        emit woke(u"didWake"_s);
}

void SystemWakeMonitor::screenSaverActiveChanged(bool active)
{
    if (!active)
        emit woke(u"screensDidWake"_s);
}

} // namespace Platform
