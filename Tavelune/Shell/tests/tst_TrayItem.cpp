/*
 * Plays the part of a desktop's tray host and checks what it gets to see. A fake watcher on a
 * private bus connection takes the program's tray item; the tests then read the item's tool tip
 * and pixmaps over D-Bus while the presenter goes from the still icon to a countdown. The watcher
 * must be registered before the program first asks for a tray, which initTestCase sees to. A last
 * test compares the drawn extent of both icons without the bus.
 */
#include "Tavelune/MainWindow/AppIconPresenter.h"
#include "Tavelune/MainWindow/TimerIconCache.h"
#include "Tavelune/MainWindow/X11Desktop.h"
#include "Tavelune/Shell/AppDelegate.h"
#include "Tavelune/Shell/MenubarIconController.h"
#include "Tavelune/Timer/ConfigFile.h"

#include "TestSupport/FakeTrayWatcher.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QSystemTrayIcon>
#include <QDeadlineTimer>
#include <QTest>
#include <QThread>

using namespace Tavelune;

namespace {

// A side of 0 means that no usable pixmap was read.
struct ItemLook
{
    QString toolTip;
    int largestIconSide = 0;
};

// The item lives on the test's own thread: wait for its answers with the event loop running.
QDBusArgument property(QDBusConnection bus, const QString &service, const char *name)
{
    QDBusMessage get = QDBusMessage::createMethodCall(service, QStringLiteral("/StatusNotifierItem"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.kde.StatusNotifierItem") << QString::fromLatin1(name);
    const QDBusPendingCall pending = bus.asyncCall(get);
    // Gives up after five seconds, so an item that does not answer fails a check and does not hang
    // the test.
    const QDeadlineTimer deadline(5000);
    while (!pending.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const QDBusMessage reply = pending.reply();
    // No answer in time leaves a reply without arguments; callers then get an empty argument to
    // read from.
    if (reply.arguments().isEmpty())
        return {};
    // Properties.Get wraps its value in a variant, and a structured value arrives inside that as a
    // QDBusArgument still to be unpacked.
    return reply.arguments().front().value<QDBusVariant>().variant().value<QDBusArgument>();
}

// Returns the width of the widest pixmap in a D-Bus array of (width, height, bytes), or 0 if there
// is none. Reading moves the argument's position past the array.
int largestSide(const QDBusArgument &pixmaps)
{
    int side = 0;
    pixmaps.beginArray();
    while (!pixmaps.atEnd()) {
        int width = 0;
        int height = 0;
        QByteArray bytes;
        pixmaps.beginStructure();
        pixmaps >> width >> height >> bytes;
        pixmaps.endStructure();
        // Counts a pixmap only when it has four bytes for each pixel: 32 by 32 needs 4096 bytes.
        if (bytes.size() == width * height * 4)
            side = std::max(side, width);
    }
    pixmaps.endArray();
    return side;
}

// What the host reads of the item: its tool tip (title and text) and icon.
ItemLook look(QDBusConnection bus, const QString &service)
{
    ItemLook found;
    const QDBusArgument tip = property(bus, service, "ToolTip");
    QString iconName;
    QString title;
    QString text;
    tip.beginStructure();
    tip >> iconName;
    // Called only to step over the tool tip's pixmaps, which sit between icon name and title; the
    // result is not needed.
    largestSide(tip);
    tip >> title >> text;
    tip.endStructure();
    // Trimming drops the joining space when title or text is empty, so a lone title compares as
    // "Tavelune".
    found.toolTip = (title + u' ' + text).trimmed();
    found.largestIconSide = largestSide(property(bus, service, "IconPixmap"));
    return found;
}

} // namespace

class tst_TrayItem : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void theHostSeesTheCountdown();
    void stillAndCountdownIconsFillTheSlotAlike();
    void cleanupTestCase()
    {
        // The thread has to end before its QThread member is destroyed. If initTestCase skipped,
        // it never started and both calls return at once.
        m_hostThread.quit();
        m_hostThread.wait();
    }

public Q_SLOTS:
    void noteNewIcon() { ++m_newIcons; }

private:
    // Not connected until initTestCase assigns the real connection.
    QDBusConnection m_host { QString() };
    // The host answers on a thread of its own, as another program would.
    QThread m_hostThread;
    TestSupport::FakeTrayWatcher m_watcher;
    int m_newIcons = 0;
};

void tst_TrayItem::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    if (QGuiApplication::platformName() != u"xcb")
        QSKIP("the tray needs the X11 platform's desktop integration");
    // The host must be there before the program first asks for a tray.
    m_host = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-tray-host"));
    QVERIFY(m_host.isConnected());
    // Moved before it is registered, so that calls from the bus are served on the host's thread
    // while the test's thread is busy.
    m_watcher.moveToThread(&m_hostThread);
    m_hostThread.start();
    // The object goes on the bus before the service name, so whoever sees the name can already
    // call the object.
    QVERIFY(m_host.registerObject(QStringLiteral("/StatusNotifierWatcher"), &m_watcher,
        QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
    QVERIFY(m_host.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")));
}

void tst_TrayItem::theHostSeesTheCountdown()
{
    AppDelegate delegate;
    AppDelegate::setShared(&delegate);
    delegate.showMainPanel(false);
    ConfigFile config;
    config.appIconLocation = AppIconLocation::tray;
    config.proDynamicIconMenubar = true;
    ConfigFile::setStored(config);
    AppIconPresenter::Environment env;
    env.countdownLength = [] { return 1500.0; };
    AppIconPresenter presenter(env);
    presenter.start();
    QTRY_VERIFY(presenter.applied().has_value());
    QVERIFY(QSystemTrayIcon::isSystemTrayAvailable());
    // With a tray host, "tray only" keeps the panel out of the task bar, also once it shows.
    QVERIFY(!presenter.applied()->dockTile);
    delegate.showMainPanel(true);
    // The window's state reaches the X server with a delay, hence the retrying check.
    QTRY_VERIFY(X11Desktop::shared().skipsTaskbar(delegate.mainWnd()->windowHandle()));
    QTRY_COMPARE(m_watcher.items().size(), 1);
    const QString item = m_watcher.items().front();
    QTRY_COMPARE(look(m_host, item).toolTip, QStringLiteral("Tavelune"));
    // The still icon comes as large as the countdown, which the host scales alike.
    const int stillSide = look(m_host, item).largestIconSide;

    presenter.setTime(TimeWrapper { false, 24, 59 });
    presenter.refresh();
    // Waiting for the new tool tip makes sure the icon read next belongs to the countdown.
    QTRY_COMPARE(look(m_host, item).toolTip, QStringLiteral("24'59"));
    QVERIFY(look(m_host, item).largestIconSide >= 32);
    QCOMPARE(stillSide, look(m_host, item).largestIconSide);

    // Connected only now, so that the change from still icon to countdown is not counted.
    QVERIFY(m_host.connect(item, QStringLiteral("/StatusNotifierItem"), QStringLiteral("org.kde.StatusNotifierItem"),
        QStringLiteral("NewIcon"), this, SLOT(noteNewIcon())));
    // A tick with the same figures sends nothing; new figures send one new icon.
    presenter.refresh();
    presenter.setTime(TimeWrapper { false, 24, 58 });
    presenter.refresh();
    QTRY_COMPARE(look(m_host, item).toolTip, QStringLiteral("24'58"));
    QTRY_COMPARE(m_newIcons, 1);
    // Leaves time for a surplus signal to arrive; the check before it would pass as soon as the
    // first one came.
    QTest::qWait(50);
    QCOMPARE(m_newIcons, 1);
    // The delegate is a local object, so the shared pointer must not outlive this function.
    AppDelegate::setShared(nullptr);
}

// The still icon and the countdown cover the same part of a tray slot.
void tst_TrayItem::stillAndCountdownIconsFillTheSlotAlike()
{
    const QIcon countdown(QPixmap::fromImage(TimerIconCache::drawMenubarCountdown(TimeWrapper { false, 24, 59 })));
    for (int slot : { 16, 22, 32, 48 }) {
        const auto drawn = [slot](const QIcon &icon) {
            const QImage image = icon.pixmap(slot, slot).toImage();
            // Grows to the box round all pixels with an alpha above 64, so faint edges do not
            // count. Pixels at (2, 3) and (13, 12) alone would give 12 by 10.
            QRect extent;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qAlpha(image.pixel(x, y)) > 64)
                        extent |= QRect(x, y, 1, 1);
            return extent;
        };
        const QRect still = drawn(MenubarIconController::staticImage());
        // At most two pixels may stay free in each direction: in a slot of 22, the icon covers at
        // least 20 by 20.
        QVERIFY2(still.width() >= slot - 2 && still.height() >= slot - 2,
            qPrintable(QStringLiteral("%1: %2x%3").arg(slot).arg(still.width()).arg(still.height())));
        const QRect counting = drawn(countdown);
        // One pixel of difference is allowed, as scaling rounds the two drawings differently.
        QVERIFY(std::abs(still.width() - counting.width()) <= 1 && std::abs(still.height() - counting.height()) <= 1);
    }
}

QTEST_MAIN(tst_TrayItem)
#include "tst_TrayItem.moc"
