#pragma once

#include <QAbstractNativeEventFilter>
#include <QDBusServiceWatcher>
#include <QObject>

namespace Tavelune {

// Whether a tray host runs, kept up to date from events instead of asked each
// time: the session bus tells when the status-notifier watcher comes or goes
// and when a host registers with it or leaves; the X server tells when a program
// takes the screen's tray selection (its MANAGER message to the root window)
// and when the window that owns it goes. Each event asks once more. Main thread.
class TrayHostWatcher final : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    TrayHostWatcher();
    ~TrayHostWatcher() override;

    static TrayHostWatcher &shared();

    bool isRunning() const { return m_running; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

Q_SIGNALS:
    void runningChanged(bool running);

private Q_SLOTS:
    void recheck();

private:
    // Whether a host runs, asking the X server to report the end of the tray
    // selection owner's window.
    bool ask();

    QDBusServiceWatcher m_busWatcher;
    quint32 m_trayAtom = 0;
    quint32 m_managerAtom = 0;
    quint32 m_owner = 0;
    bool m_running = false;
};

} // namespace Tavelune
