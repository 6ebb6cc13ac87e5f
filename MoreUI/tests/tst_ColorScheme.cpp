/*
 * Checks how ColorSchemeMonitor picks light or dark and when it announces a change. A scheme set
 * for the application comes first, then the desktop portal's preference, then the brightness of
 * the palette. A fake portal on the session bus answers the first query and announce() sends later
 * changes, so these tests need a running session bus. The last test covers schemes forced on
 * single widgets.
 */
#include "MoreUI/Painting/ColorScheme.h"

#include <QApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

using namespace MoreUI;

namespace {

// Names a second bus connection for the fake portal, apart from the shared session connection the
// monitors use, so that cleanup() can close it alone.
const QString busName = QStringLiteral("fake-portal");

// The desktop portal's Settings interface, answering from `preference`.
class FakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    explicit FakePortal(uint preference)
        : preference(preference)
    { }
    // Only Read() returns this value; announce() sends its own argument and leaves this one
    // unchanged.
    uint preference;

public slots:
    // Exported on the bus as a method, so its name and argument types are part of the interface.
    QDBusVariant Read(const QString &group, const QString &key)
    {
        // The number is wrapped in a variant inside a variant, while announce() wraps it once.
        // Other keys get an empty string.
        if (group == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("color-scheme"))
            return QDBusVariant(QVariant::fromValue(QDBusVariant(preference)));
        return QDBusVariant(QString());
    }
};

} // namespace

class tst_ColorScheme : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void portalPreferenceWinsAndFollowsChanges();
    void withoutPortalThePaletteDecides();
    void forcedSchemeCoversASubtree();

private:
    void announce(uint preference);
    // Null in tests that start no portal, which tells cleanup() that there is nothing to take
    // down.
    std::unique_ptr<FakePortal> m_portal;
};

// The palette belongs to the whole application, so the dark one set by a test would carry over to
// the next without this reset.
void tst_ColorScheme::init()
{
    QApplication::setPalette(QPalette(QColor(240, 240, 240)));
}

// Runs after a failed test too. The service and object leave the bus before the portal is
// destroyed, so no call can reach a deleted object.
void tst_ColorScheme::cleanup()
{
    if (!m_portal)
        return;
    QDBusConnection bus(busName);
    bus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    bus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
    QDBusConnection::disconnectFromBus(busName);
    m_portal.reset();
}

void tst_ColorScheme::announce(uint preference)
{
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
    signal << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
           << QVariant::fromValue(QDBusVariant(preference));
    QVERIFY(QDBusConnection(busName).send(signal));
}

void tst_ColorScheme::portalPreferenceWinsAndFollowsChanges()
{
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, busName);
    QVERIFY(bus.isConnected());
    m_portal = std::make_unique<FakePortal>(1);
    // The object goes up before the service name, so the portal can answer as soon as the name is
    // visible.
    QVERIFY(bus.registerObject(
        QStringLiteral("/org/freedesktop/portal/desktop"), m_portal.get(), QDBusConnection::ExportAllSlots));
    QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

    ColorSchemeMonitor monitor(QDBusConnection::sessionBus());
    QSignalSpy changes(&monitor, &ColorSchemeMonitor::schemeChanged);
    // The reply arrives through the event loop, hence the waiting comparison.
    QTRY_COMPARE(monitor.portalPreference(), std::optional<uint>(1));
    QCOMPARE(monitor.scheme(), ColorScheme::dark);
    // The one change is the step from the palette's light to the portal's dark, which came after
    // the spy was attached.
    QCOMPARE(changes.size(), 1);

    QWidget window;
    window.show();
    announce(2);
    QTRY_COMPARE(monitor.scheme(), ColorScheme::light);
    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes.last().first().value<ColorScheme>(), ColorScheme::light);
    // "No preference" hands the choice back to the light palette: no change to announce.
    announce(0);
    QTRY_COMPARE(monitor.portalPreference(), std::optional<uint>(0));
    QCOMPARE(monitor.scheme(), ColorScheme::light);
    QCOMPARE(changes.size(), 2);
    // A scheme set for the application wins over the desktop's until it is taken back.
    monitor.setApplicationScheme(ColorScheme::dark);
    QCOMPARE(monitor.scheme(), ColorScheme::dark);
    announce(2);
    // Waiting for the new preference proves that the signal arrived; only then does the unchanged
    // dark scheme mean anything.
    QTRY_COMPARE(monitor.portalPreference(), std::optional<uint>(2));
    QCOMPARE(monitor.scheme(), ColorScheme::dark);
    QCOMPARE(changes.size(), 3);
    monitor.setApplicationScheme(std::nullopt);
    // The portal's 2, received while the application scheme was in force, takes effect now.
    QCOMPARE(monitor.scheme(), ColorScheme::light);
    QCOMPARE(changes.size(), 4);
}

void tst_ColorScheme::withoutPortalThePaletteDecides()
{
    ColorSchemeMonitor monitor(QDBusConnection::sessionBus());
    QSignalSpy changes(&monitor, &ColorSchemeMonitor::schemeChanged);
    QCOMPARE(monitor.scheme(), ColorScheme::light);
    QApplication::setPalette(QPalette(QColor(30, 30, 30)));
    // A palette change is followed at once, so no waiting is needed here.
    QCOMPARE(monitor.scheme(), ColorScheme::dark);
    QCOMPARE(changes.size(), 1);
    // Empty means that no portal answered, unlike 0, which is an answer without a preference.
    QVERIFY(!monitor.portalPreference());
}

void tst_ColorScheme::forcedSchemeCoversASubtree()
{
    QWidget outer;
    auto *middle = new QWidget(&outer);
    auto *inner = new QWidget(middle);
    setColorScheme(middle, ColorScheme::dark);
    // The inner widget has no scheme of its own yet and takes its parent's; the outer one is not
    // affected by its child.
    QCOMPARE(colorScheme(inner), ColorScheme::dark);
    QCOMPARE(colorScheme(&outer), ColorSchemeMonitor::shared().scheme());
    setColorScheme(inner, ColorScheme::light);
    QCOMPARE(colorScheme(inner), ColorScheme::light);
    setColorScheme(middle, std::nullopt);
    QCOMPARE(colorScheme(middle), ColorSchemeMonitor::shared().scheme());
}

QTEST_MAIN(tst_ColorScheme)
#include "tst_ColorScheme.moc"
