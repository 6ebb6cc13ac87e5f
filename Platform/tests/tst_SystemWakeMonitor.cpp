#include "Platform/SystemWakeMonitor.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

using Platform::SystemWakeMonitor;
using namespace Qt::StringLiterals;

namespace {

// A second connection to the test's session bus that sends the desktop's signals,
// owning the service names when asked to.
class FakeDesktop
{
public:
    FakeDesktop(const QString &name, bool ownsNames)
        : m_name(name)
        , m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name))
    {
        if (ownsNames) {
            m_bus.registerService(u"org.freedesktop.login1"_s);
            m_bus.registerService(u"org.freedesktop.ScreenSaver"_s);
        }
    }
    ~FakeDesktop() { QDBusConnection::disconnectFromBus(m_name); }

    void prepareForSleep(bool sleeping)
    {
        send(u"/org/freedesktop/login1"_s, u"org.freedesktop.login1.Manager"_s, u"PrepareForSleep"_s,
            sleeping);
    }
    void screenSaverActive(bool active)
    {
        send(u"/org/freedesktop/ScreenSaver"_s, u"org.freedesktop.ScreenSaver"_s, u"ActiveChanged"_s, active);
    }

    // Returns once the bus has taken everything sent so far.
    void flush() { m_bus.interface()->isServiceRegistered(u"org.freedesktop.DBus"_s); }

private:
    void send(const QString &path, const QString &interface, const QString &member, bool value)
    {
        QDBusMessage signal = QDBusMessage::createSignal(path, interface, member);
        signal << value;
        m_bus.send(signal);
    }

    QString m_name;
    QDBusConnection m_bus;
};

// A call on the monitor's connection: once it returns, the bus has taken the
// monitor's match rules and owner look-ups, which were sent before it.
void roundTrip()
{
    QDBusConnection::sessionBus().interface()->isServiceRegistered(u"org.freedesktop.DBus"_s);
}

} // namespace

class tst_SystemWakeMonitor : public QObject
{
    Q_OBJECT
private slots:
    void wakesFromTheServiceOwners();
    void ignoresOtherSenders();
    void withoutBusesNothingArrives();
};

void tst_SystemWakeMonitor::wakesFromTheServiceOwners()
{
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("needs a session bus (run inside dbus-run-session)");
    FakeDesktop desktop(u"fake-desktop"_s, true);
    // The fake logind sits on the session bus: the monitor is handed that bus as its system bus.
    SystemWakeMonitor monitor(QDBusConnection::sessionBus(), QDBusConnection::sessionBus());
    QVERIFY(monitor.listensForSleep());
    QVERIFY(monitor.listensForScreens());
    roundTrip();
    QSignalSpy woke(&monitor, &SystemWakeMonitor::woke);
    QSignalSpy willSleep(&monitor, &SystemWakeMonitor::willSleep);

    desktop.prepareForSleep(true);
    desktop.screenSaverActive(true);
    desktop.prepareForSleep(false);
    desktop.screenSaverActive(false);
    QTRY_COMPARE(woke.size(), 2);
    QCOMPARE(willSleep.size(), 1);
    // The two come from different services (on different buses in real use),
    // so nothing orders one before the other.
    QStringList names { woke.at(0).at(0).toString(), woke.at(1).at(0).toString() };
    names.sort();
    QCOMPARE(names, (QStringList { u"didWake"_s, u"screensDidWake"_s }));
}

void tst_SystemWakeMonitor::ignoresOtherSenders()
{
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("needs a session bus (run inside dbus-run-session)");
    FakeDesktop owner(u"fake-owner"_s, true);
    FakeDesktop impostor(u"fake-impostor"_s, false);
    SystemWakeMonitor monitor(QDBusConnection::sessionBus(), QDBusConnection::sessionBus());
    roundTrip();
    QSignalSpy woke(&monitor, &SystemWakeMonitor::woke);
    QSignalSpy willSleep(&monitor, &SystemWakeMonitor::willSleep);

    impostor.prepareForSleep(true);
    impostor.prepareForSleep(false);
    impostor.screenSaverActive(false);
    impostor.flush();
    // The bus routed the impostor's signals before the owner's, so once the owner's
    // has arrived, the impostor's would have too.
    owner.screenSaverActive(false);
    QTRY_COMPARE(woke.size(), 1);
    QCOMPARE(woke.at(0).at(0).toString(), u"screensDidWake"_s);
    QCOMPARE(willSleep.size(), 0);
}

void tst_SystemWakeMonitor::withoutBusesNothingArrives()
{
    const QDBusConnection none(u"not-connected"_s);
    SystemWakeMonitor monitor(none, none);
    QVERIFY(!monitor.listensForSleep());
    QVERIFY(!monitor.listensForScreens());
}

QTEST_GUILESS_MAIN(tst_SystemWakeMonitor)
#include "tst_SystemWakeMonitor.moc"
