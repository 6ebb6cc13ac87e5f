/*
 * Registers one global shortcut with the desktop portal over D-Bus and emits pressed() when the
 * portal reports it activated. grab() first creates a portal session if there is none, then bind()
 * offers the shortcut with its preferred chord. Both steps go through request(), which stores a
 * continuation in m_then that requestAnswered() runs when the portal's Response signal arrives, so
 * the steps follow one another without blocking. The status moves from pending to registered or
 * unsupported, and release() closes the session.
 */
#include "Platform/PortalGlobalShortcuts.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QDBusVariant>

namespace Platform {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

// One shortcut as the portal's BindShortcuts takes it: an id and its properties.
struct PortalShortcut
{
    QString id;
    QVariantMap properties;
};

// The begin and end calls make the pair one D-Bus structure, so a list of shortcuts is sent as an
// array of structures. The reading operator below must keep the same field order.
QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

} // namespace

} // namespace Platform

// The macro specialises a Qt template, so it has to stand outside the Platform namespace.
Q_DECLARE_METATYPE(Platform::PortalShortcut)

namespace Platform {

PortalGlobalShortcuts::PortalGlobalShortcuts(
    QDBusConnection bus, QString shortcutId, QString description, QObject *parent)
    : GlobalHotKey(parent)
    , m_bus(std::move(bus))
    , m_shortcutId(std::move(shortcutId))
    , m_description(std::move(description))
{
    // Both the structure and its list must be known to the D-Bus type system before bind() can
    // send them.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    // Naming the portal's service makes the bus library drop signals of any other sender.
    m_bus.connect(portalService, portalPath, shortcutsInterface, QStringLiteral("Activated"), this,
        SLOT(activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
}

PortalGlobalShortcuts::~PortalGlobalShortcuts()
{
    release();
}

bool PortalGlobalShortcuts::isAvailable(QDBusConnection bus)
{
    if (!bus.isConnected())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(
        portalService, portalPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << shortcutsInterface << QStringLiteral("version");
    // A reply that is not an error is enough: the version number itself is not looked at. The call
    // blocks for up to 2000 ms.
    return bus.call(get, QDBus::Block, 2000).type() == QDBusMessage::ReplyMessage;
}

QString PortalGlobalShortcuts::trigger(QKeyCombination chord)
{
    // The modifiers come in a fixed order and the key last, with letters in lower case:
    // Ctrl+Shift+A gives "CTRL+SHIFT+a". Function keys are counted from F1, so Alt+F5 gives
    // "ALT+F5", the 5 being an offset of 4 plus 1.
    QStringList parts;
    const Qt::KeyboardModifiers modifiers = chord.keyboardModifiers();
    if (modifiers & Qt::ControlModifier)
        parts << QStringLiteral("CTRL");
    if (modifiers & Qt::AltModifier)
        parts << QStringLiteral("ALT");
    if (modifiers & Qt::ShiftModifier)
        parts << QStringLiteral("SHIFT");
    if (modifiers & Qt::MetaModifier)
        parts << QStringLiteral("SUPER");
    const Qt::Key key = chord.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        parts << QString(QChar(u'a' + (key - Qt::Key_A)));
    else if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        parts << QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    else
        parts << QString(QChar(char16_t(key)));
    return parts.join(u'+');
}

GlobalHotKey::Status PortalGlobalShortcuts::grab(QKeyCombination chord)
{
    m_chord = chord;
    // A chord without a key means no hot key is wanted, so the session is given up and the status
    // returns to none.
    if (chord.key() == Qt::Key(0)) {
        release();
        return status();
    }
    setStatus(Status::pending);
    // An open session is reused: the new chord is bound in it directly, without another
    // CreateSession.
    if (!m_session.isEmpty()) {
        bind();
        return status();
    }
    request(QStringLiteral("CreateSession"), {}, [this](const QVariantMap &results) {
        m_session = results.value(QStringLiteral("session_handle")).toString();
        if (m_session.isEmpty()) {
            setStatus(Status::unsupported);
            return;
        }
        // bind() reads m_chord at this point, when the answer has come, and not the chord as it
        // was when the session was asked for.
        bind();
    });
    return status();
}

void PortalGlobalShortcuts::bind()
{
    QVariantMap properties;
    properties.insert(QStringLiteral("description"), m_description);
    properties.insert(QStringLiteral("preferred_trigger"), trigger(m_chord));
    const QList<PortalShortcut> shortcuts { { m_shortcutId, properties } };
    // The options map is not in this list because request() appends it as the last argument.
    request(QStringLiteral("BindShortcuts"),
        { QVariant::fromValue(QDBusObjectPath(m_session)), QVariant::fromValue(shortcuts), QString() },
        [this](const QVariantMap &results) {
            // The portal answers with the shortcuts it bound. If the list is absent or lacks our
            // id, the shortcut was not granted and the status becomes unsupported.
            const auto bound = qdbus_cast<QList<PortalShortcut>>(results.value(QStringLiteral("shortcuts")));
            const bool ours
                = std::any_of(bound.begin(), bound.end(), [this](const PortalShortcut &s) { return s.id == m_shortcutId; });
            setStatus(ours ? Status::registered : Status::unsupported);
        });
}

void PortalGlobalShortcuts::request(
    const QString &method, QVariantList arguments, std::function<void(const QVariantMap &)> then)
{
    const QString token = QStringLiteral("tavelune%1").arg(++m_tokens);
    QString sender = m_bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    // One request is listened to at a time: a new one drops the subscription to the previous path
    // and replaces its continuation.
    if (!m_requestPath.isEmpty())
        m_bus.disconnect(portalService, m_requestPath, QStringLiteral("org.freedesktop.portal.Request"),
            QStringLiteral("Response"), this, SLOT(requestAnswered(uint, QVariantMap)));
    // The request's path is known before the call, so its answer cannot be missed.
    m_requestPath = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
    m_then = std::move(then);
    m_bus.connect(portalService, m_requestPath, QStringLiteral("org.freedesktop.portal.Request"),
        QStringLiteral("Response"), this, SLOT(requestAnswered(uint, QVariantMap)));
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    if (method == u"CreateSession")
        options.insert(QStringLiteral("session_handle_token"), QStringLiteral("tavelune_session"));
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, shortcutsInterface, method);
    for (const QVariant &argument : arguments)
        call << argument;
    call << options;
    m_bus.asyncCall(call);
}

void PortalGlobalShortcuts::requestAnswered(uint response, const QVariantMap &results)
{
    // The continuation is moved out before it runs because the one for CreateSession calls bind(),
    // which stores a new continuation in m_then. Clearing m_then afterwards would lose that one,
    // and replacing it during the call would destroy the function being run.
    auto then = std::exchange(m_then, nullptr);
    // The portal uses 0 for success; other values, such as a refusal by the user, skip the
    // continuation.
    if (response != 0) {
        setStatus(Status::unsupported);
        return;
    }
    if (then)
        then(results);
}

void PortalGlobalShortcuts::activated(
    const QDBusObjectPath &session, const QString &shortcutId, qulonglong, const QVariantMap &)
{
    // The signal is subscribed for the object's whole life, from before a session exists, so
    // presses are filtered here by status, session and shortcut id.
    if (status() == Status::registered && session.path() == m_session && shortcutId == m_shortcutId)
        Q_EMIT pressed();
}

void PortalGlobalShortcuts::release()
{
    // Without a session there is nothing to close on the portal's side. The Close call is sent
    // without waiting for its answer.
    if (!m_session.isEmpty()) {
        m_bus.asyncCall(QDBusMessage::createMethodCall(
            portalService, m_session, QStringLiteral("org.freedesktop.portal.Session"), QStringLiteral("Close")));
        m_session.clear();
    }
    setStatus(Status::none);
}

} // namespace Platform
