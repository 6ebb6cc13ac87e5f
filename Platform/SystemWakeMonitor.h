#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace Platform {

// Tells when the computer is about to sleep (logind's PrepareForSleep(true):
// willSleep()) and when it has woken from sleep (PrepareForSleep(false) on
// the system bus: "didWake") and when the screens have woken (the desktop screen
// saver's ActiveChanged(false) on the session bus: "screensDidWake"). Only signals
// sent by the owners of those service names count. Without a bus no wake arrives,
// and nothing else changes. Lives on the main thread.
class SystemWakeMonitor : public QObject
{
    Q_OBJECT
public:
    explicit SystemWakeMonitor(QDBusConnection systemBus = QDBusConnection::systemBus(),
        QDBusConnection sessionBus = QDBusConnection::sessionBus(), QObject *parent = nullptr);

    // Listens on the desktop's buses; made on first use.
    static SystemWakeMonitor &shared();

    bool listensForSleep() const { return m_listensForSleep; }
    bool listensForScreens() const { return m_listensForScreens; }

signals:
    void willSleep();
    void woke(const QString &source);

private slots:
    void prepareForSleep(bool sleeping);
    void screenSaverActiveChanged(bool active);

private:
    bool m_listensForSleep = false;
    bool m_listensForScreens = false;
};

} // namespace Platform
