/*
 * Decides between light and dark drawing and repaints widgets when the answer changes. The monitor
 * gathers three sources: a scheme set by the application, a preference read over D-Bus, and the
 * palette. Each source's change ends in announceIfChanged(), which compares the resulting scheme
 * with the last one announced, so a change that leaves the result the same causes no repaint or
 * signal. Widgets ask colorScheme(), where a property on the widget or an ancestor wins over the
 * monitor.
 */
#include "MoreUI/Painting/ColorScheme.h"

#include <QApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPalette>
#include <QWidget>

namespace MoreUI {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString schemeKey = QStringLiteral("color-scheme");
constexpr char schemeProperty[] = "moreui_colorScheme";

// Read() answers with the value wrapped in one more variant than ReadOne().
std::optional<uint> unwrapPreference(QVariant value)
{
    // Unwraps however many variant layers there are, so both the Read() reply and the signal's
    // value work. A value that is no number gives none, which scheme() treats like no preference.
    while (value.canConvert<QDBusVariant>() && value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const uint preference = value.toUInt(&ok);
    return ok ? std::optional<uint>(preference) : std::nullopt;
}

ColorScheme paletteScheme()
{
    return QApplication::palette().color(QPalette::Window).lightnessF() < 0.5 ? ColorScheme::dark
                                                                              : ColorScheme::light;
}

void repaint(QWidget *root)
{
    root->update();
    for (QWidget *child : root->findChildren<QWidget *>())
        child->update();
}

} // namespace

ColorSchemeMonitor &ColorSchemeMonitor::shared()
{
    // Parented to the application object, so a QApplication must exist before the first call.
    static ColorSchemeMonitor *monitor = new ColorSchemeMonitor(QDBusConnection::sessionBus(), qApp);
    return *monitor;
}

ColorSchemeMonitor::ColorSchemeMonitor(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
    , m_announced(paletteScheme())
{
    // A filter on the application object is offered the events of other objects too, hence the
    // check of `watched` in eventFilter().
    qApp->installEventFilter(this);
    if (!m_bus.isConnected())
        return;
    // Subscribed before the value is read, so a change made between the two is not missed. The
    // slot is looked up by its text at run time, so renaming it must change this string too.
    m_bus.connect(portalService, portalPath, portalSettings, QStringLiteral("SettingChanged"), this,
        SLOT(portalSettingChanged(QDBusMessage)));
    QDBusMessage read
        = QDBusMessage::createMethodCall(portalService, portalPath, portalSettings, QStringLiteral("Read"));
    read << appearanceGroup << schemeKey;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *call;
        // A signal that came before this reply has already set m_portal and is newer, so the reply
        // is dropped.
        if (!reply.isError() && !m_portal)
            setPortalPreference(unwrapPreference(QVariant::fromValue(reply.value())));
    });
}

void ColorSchemeMonitor::setApplicationScheme(std::optional<ColorScheme> scheme)
{
    m_application = scheme;
    announceIfChanged();
}

ColorScheme ColorSchemeMonitor::scheme() const
{
    if (m_application)
        return *m_application;
    // An empty optional equals no number, so an unanswered portal, a 0 and an unknown value such
    // as 3 all fall through to the palette.
    if (m_portal == 1u)
        return ColorScheme::dark;
    if (m_portal == 2u)
        return ColorScheme::light;
    return paletteScheme();
}

void ColorSchemeMonitor::portalSettingChanged(const QDBusMessage &message)
{
    const QList<QVariant> args = message.arguments();
    if (args.size() == 3 && args[0].toString() == appearanceGroup && args[1].toString() == schemeKey)
        setPortalPreference(unwrapPreference(args[2]));
}

void ColorSchemeMonitor::setPortalPreference(std::optional<uint> preference)
{
    m_portal = preference;
    announceIfChanged();
}

bool ColorSchemeMonitor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        announceIfChanged();
    return false;
}

void ColorSchemeMonitor::announceIfChanged()
{
    const ColorScheme now = scheme();
    if (now == m_announced)
        return;
    // Stored before the repaint and the signal, so a slot that leads back here finds nothing new
    // to announce.
    m_announced = now;
    for (QWidget *top : QApplication::topLevelWidgets())
        repaint(top);
    emit schemeChanged(now);
}

ColorScheme colorScheme(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant forced = w->property(schemeProperty);
        if (forced.isValid())
            return ColorScheme(forced.toInt());
    }
    return ColorSchemeMonitor::shared().scheme();
}

void setColorScheme(QWidget *subtree, std::optional<ColorScheme> scheme)
{
    // An invalid QVariant removes the dynamic property, so the lookup goes on to the parent. No
    // schemeChanged() is sent for a forced scheme.
    subtree->setProperty(schemeProperty, scheme ? QVariant(int(*scheme)) : QVariant());
    repaint(subtree);
}

} // namespace MoreUI
