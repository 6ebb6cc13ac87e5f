#pragma once

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDBusVirtualObject>
#include <QStringList>

#include <memory>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace TestSupport {

// Stand-ins for logind's Inhibit and the desktop screen saver's Inhibit/UnInhibit,
// served on a connection of their own to the test's private session bus. They
// answer only the test process's own session-bus connection: other programs the
// suite runs on the same bus get an error and are not counted. A logind hold is
// a pipe: the test keeps the reading end and sees the hold end when the writing
// end handed out is closed everywhere.
class FakeSleepServices
{
public:
    FakeSleepServices(bool withLogind, bool withScreenSaver)
        : m_bus(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-sleep-services")))
    {
        if (withLogind) {
            m_logind = std::make_unique<Object>(this, true);
            m_bus.registerVirtualObject(QStringLiteral("/org/freedesktop/login1"), m_logind.get());
            m_bus.registerService(QStringLiteral("org.freedesktop.login1"));
        }
        if (withScreenSaver) {
            m_screenSaver = std::make_unique<Object>(this, false);
            m_bus.registerVirtualObject(QStringLiteral("/org/freedesktop/ScreenSaver"), m_screenSaver.get());
            m_bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
        }
    }

    ~FakeSleepServices()
    {
        m_bus.unregisterService(QStringLiteral("org.freedesktop.login1"));
        m_bus.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
        m_bus.unregisterObject(QStringLiteral("/org/freedesktop/login1"));
        m_bus.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-sleep-services"));
        for (int fd : m_logindHolds)
            ::close(fd);
    }

    bool isConnected() const { return m_bus.isConnected(); }

    // "Inhibit:<what>:<who>:<why>" for logind, "Inhibit:<cookie>" and "UnInhibit:<cookie>" for the screen
    // saver.
    QStringList calls;

    int logindHoldCount() const { return int(m_logindHolds.size()); }
    // Whether the n-th logind hold is still held by the client.
    bool logindHoldOpen(int n) const
    {
        pollfd p { m_logindHolds.at(size_t(n)), POLLIN, 0 };
        return ::poll(&p, 1, 0) == 0;
    }

private:
    class Object : public QDBusVirtualObject
    {
    public:
        Object(FakeSleepServices *owner, bool logind)
            : m_owner(owner)
            , m_logind(logind)
        { }
        QString introspect(const QString &) const override { return {}; }
        bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
        {
            if (message.service() != QDBusConnection::sessionBus().baseService()) {
                connection.send(message.createErrorReply(QDBusError::AccessDenied, QStringLiteral("not this test")));
                return true;
            }
            const QList<QVariant> args = message.arguments();
            if (m_logind && message.member() == QLatin1String("Inhibit")) {
                m_owner->calls << QStringLiteral("Inhibit:%1:%2:%3")
                                      .arg(args.value(0).toString(), args.value(1).toString(),
                                          args.value(2).toString());
                int ends[2];
                if (::pipe2(ends, O_CLOEXEC) != 0)
                    return false;
                m_owner->m_logindHolds.push_back(ends[0]);
                const QDBusUnixFileDescriptor handedOut(ends[1]);
                ::close(ends[1]);
                connection.send(message.createReply(QVariant::fromValue(handedOut)));
                return true;
            }
            if (!m_logind && message.member() == QLatin1String("Inhibit")) {
                const quint32 cookie = ++m_owner->m_cookie;
                m_owner->calls << QStringLiteral("Inhibit:%1").arg(cookie);
                connection.send(message.createReply(QVariant::fromValue(cookie)));
                return true;
            }
            if (!m_logind && message.member() == QLatin1String("UnInhibit")) {
                m_owner->calls << QStringLiteral("UnInhibit:%1").arg(args.value(0).toUInt());
                connection.send(message.createReply());
                return true;
            }
            return false;
        }

    private:
        FakeSleepServices *m_owner;
        bool m_logind;
    };

    QDBusConnection m_bus;
    std::unique_ptr<Object> m_logind;
    std::unique_ptr<Object> m_screenSaver;
    std::vector<int> m_logindHolds;
    quint32 m_cookie = 0;
};

} // namespace TestSupport
