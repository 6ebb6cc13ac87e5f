#include "Tavelune/Shell/AppDelegate.h"
#include "Tavelune/Shell/MenubarIconController.h"
#include "Tavelune/Shell/TrayHost.h"

#include <QDBusConnection>
#include <QMutex>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

using namespace Tavelune;

namespace {

// A desktop panel's tray host, on a bus connection and thread of its own.
class FakeWatcher final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
public:
    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QStringList items() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_registered;
    }

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString &service)
    {
        const QMutexLocker lock(&m_mutex);
        m_registered << service;
    }
    void RegisterStatusNotifierHost(const QString &) { }

private:
    mutable QMutex m_mutex;
    QStringList m_registered;
};

} // namespace

class tst_LateTrayHost : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void aHostThatComesUpLaterGetsTheItem();
};

void tst_LateTrayHost::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    if (QGuiApplication::platformName() != u"xcb")
        QSKIP("the tray needs the X11 platform's desktop integration");
}

void tst_LateTrayHost::aHostThatComesUpLaterGetsTheItem()
{
    QVERIFY2(!TrayHost::isRunning(), "the test's desktop must start without a tray host");
    AppDelegate delegate;
    AppDelegate::setShared(&delegate);
    MenubarIconController &tray = delegate.menubarIcon();
    tray.install(&TrayHost::isRunning);
    QVERIFY(!tray.menuBarIcon());
    QVERIFY(tray.isWaitingForHost());

    // The panel comes up at login after the program.
    QDBusConnection host = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("late-host"));
    QThread hostThread;
    FakeWatcher watcher;
    watcher.moveToThread(&hostThread);
    hostThread.start();
    const auto stopHost = qScopeGuard([&] {
        AppDelegate::setShared(nullptr);
        host.unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher"));
        host.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
        QDBusConnection::disconnectFromBus(QStringLiteral("late-host"));
        hostThread.quit();
        hostThread.wait();
    });
    QVERIFY(host.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
        QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
    QVERIFY(host.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")));

    QTRY_VERIFY_WITH_TIMEOUT(tray.menuBarIcon(), 3000);
    QVERIFY(!tray.isWaitingForHost());
    QTRY_COMPARE_WITH_TIMEOUT(watcher.items().size(), 1, 3000);

    tray.drop();
}

QTEST_MAIN(tst_LateTrayHost)
#include "tst_LateTrayHost.moc"
