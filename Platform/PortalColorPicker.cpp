/*
 * Asks the desktop portal for a colour over D-Bus and passes the answer to a callback. A pick
 * subscribes to the Response signal on a request path it works out itself, then sends the call;
 * the answer, a failed call or a cancel all end in finish(), which unsubscribes and runs the
 * callback. One pick is pending at a time, described by m_requestPath and m_done together.
 */
#include "Platform/PortalColorPicker.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

const QString pickerService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString pickerPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString screenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

} // namespace

PortalColorPicker::PortalColorPicker(QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{ }

PortalColorPicker::~PortalColorPicker()
{
    stopListening();
}

bool PortalColorPicker::isAvailable(QDBusConnection bus)
{
    if (!bus.isConnected())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(
        pickerService, pickerPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << screenshotInterface << QStringLiteral("version");
    // Blocks the calling thread for up to 2000 ms if the portal does not answer.
    const QDBusMessage reply = bus.call(get, QDBus::Block, 2000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    bool ok = false;
    // Get wraps the property in a D-Bus variant, so it is unwrapped before conversion. A value
    // that is no number leaves ok false, and version 1 is refused like a missing portal.
    const uint version = reply.arguments().front().value<QDBusVariant>().variant().toUInt(&ok);
    return ok && version >= 2;
}

std::optional<PortalColor> PortalColorPicker::colorFrom(uint response, const QVariantMap &results)
{
    if (response != 0)
        return std::nullopt;
    const QVariant value = results.value(QStringLiteral("color"));
    // A D-Bus structure arrives still packed in a QDBusArgument. Its type and signature are
    // checked before reading, since the extraction below expects exactly three doubles.
    if (!value.canConvert<QDBusArgument>())
        return std::nullopt;
    const auto argument = value.value<QDBusArgument>();
    if (argument.currentType() != QDBusArgument::StructureType
        || argument.currentSignature() != QLatin1String("(ddd)"))
        return std::nullopt;
    double rgb[3] {};
    argument.beginStructure();
    argument >> rgb[0] >> rgb[1] >> rgb[2];
    argument.endStructure();
    for (double &component : rgb) {
        // NaN compares false with both bounds, so clamp would let it through. Other values are
        // pulled into range: 1.2 becomes 1.0 and -0.1 becomes 0.0.
        if (std::isnan(component))
            return std::nullopt;
        component = std::clamp(component, 0.0, 1.0);
    }
    return PortalColor { rgb[0], rgb[1], rgb[2] };
}

void PortalColorPicker::pick(Done done)
{
    cancel();
    const QString token = QStringLiteral("tavelunecolor%1").arg(++m_tokens);
    // The portal builds the request path from the caller's unique bus name without its colon and
    // with dots replaced: ":1.42" becomes "1_42".
    QString sender = m_bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    // The request's path is known before the call, so its answer cannot be
    // missed; naming the portal's service makes the bus library drop the
    // signal when anyone but the portal's owner sends it.
    m_requestPath = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
    m_done = std::move(done);
    m_bus.connect(pickerService, m_requestPath, requestInterface, QStringLiteral("Response"), this,
        SLOT(requestAnswered(uint, QVariantMap)));
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    QDBusMessage call = QDBusMessage::createMethodCall(
        pickerService, pickerPath, screenshotInterface, QStringLiteral("PickColor"));
    call << QString() << options;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    // The path is copied so that a late error from an earlier call, whose path no longer equals
    // m_requestPath, cannot end a newer pick.
    const QString path = m_requestPath;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, path](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        if (w->isError() && path == m_requestPath)
            finish(std::nullopt);
    });
}

void PortalColorPicker::cancel()
{
    if (!m_done)
        return;
    // The desktop closes its picker too.
    m_bus.asyncCall(QDBusMessage::createMethodCall(
        pickerService, m_requestPath, requestInterface, QStringLiteral("Close")));
    finish(std::nullopt);
}

void PortalColorPicker::requestAnswered(uint response, const QVariantMap &results)
{
    if (m_done)
        finish(colorFrom(response, results));
}

void PortalColorPicker::finish(std::optional<PortalColor> color)
{
    stopListening();
    // m_done is emptied before the callback runs, so the callback sees no pick pending and may
    // start the next one without its state being overwritten here.
    if (auto done = std::exchange(m_done, nullptr))
        done(color);
}

void PortalColorPicker::stopListening()
{
    if (m_requestPath.isEmpty())
        return;
    m_bus.disconnect(pickerService, m_requestPath, requestInterface, QStringLiteral("Response"), this,
        SLOT(requestAnswered(uint, QVariantMap)));
    m_requestPath.clear();
}

} // namespace Platform
