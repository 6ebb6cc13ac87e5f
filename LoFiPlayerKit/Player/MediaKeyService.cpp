/*
 * Keeps one playback record in step on two outputs: script calls evaluated in the attached page
 * and the properties of a D-Bus player. A change is sent to the page first, then publish()
 * compares the record with the last published copy and signals only the differences. Bus readers
 * get that copy, not the live fields. Commands travel the other way, from queueCommand() to
 * onNativeCommand. The bus side does nothing until registration succeeds.
 */
#include "LoFiPlayerKit/Player/MediaKeyService.h"

#include "LoFiPlayerKit/LoFiEndpoints.h"
#include "LoFiPlayerKit/LoFiLog.h"
#include "LoFiPlayerKit/Player/MprisPlayerAdaptor.h"
#include "LoFiPlayerKit/Player/MprisRootAdaptor.h"
#include "LoFiPlayerKit/Player/PlayerPageCommands.h"
#include "LoFiPlayerKit/Player/WebHost.h"
#include "LoFiPlayerKit/ThumbCache.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFileInfo>
#include <QUrl>

namespace LoFiPlayerKit {

namespace {

PlayerPageCommands::PlaybackState mediaKeyPageState(bool playing)
{
    return playing ? PlayerPageCommands::PlaybackState::playing : PlayerPageCommands::PlaybackState::paused;
}

} // namespace

MediaKeyService::MediaKeyService(QObject *parent)
    : MediaKeyService(
        QDBusConnection::sessionBus(),
        [](const QString &videoId) { return ThumbCache::shared().fileURL(videoId); }, parent)
{ }

MediaKeyService::MediaKeyService(QDBusConnection bus, PosterFile posterFile, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
    , m_posterFile(std::move(posterFile))
{
    // Both become children of this object, which owns them; ExportAdaptors exports the adaptors
    // attached to the object, so they are made before any registration.
    new MprisRootAdaptor(this);
    new MprisPlayerAdaptor(this);
}

MediaKeyService::~MediaKeyService()
{
    unregisterFromBus();
}

void MediaKeyService::setPlaying(bool isPlaying)
{
    playing = isPlaying;
    evaluate(PlayerPageCommands::setPlaybackState(mediaKeyPageState(playing)));
    publish();
}

void MediaKeyService::pushNowPlaying()
{
    evaluate(PlayerPageCommands::setNowPlaying(
        currentTitle, currentArtist, mediaKeyPageState(playing), artworkAddress()));
    publish();
}

void MediaKeyService::attach(WebHost *webView)
{
    registerOnBus();
    // Attaching the current page again only refreshes its record, without clearing it first.
    if (webView && webView == activeWebView()) {
        pushNowPlaying();
        return;
    }
    // Goes out before m_webView changes, because evaluate() writes to the current page; later it
    // would clear the new one.
    evaluate(PlayerPageCommands::clearNowPlaying());
    m_webView = webView;
    // The QPointer turns null when the widget is destroyed, and activeWebView() then withholds the
    // raw m_webView.
    m_webViewAlive = webView ? webView->widget() : nullptr;
    if (!currentTitle.isEmpty())
        pushNowPlaying();
}

void MediaKeyService::beginNativeSession()
{
    registerOnBus();
}

void MediaKeyService::detach()
{
    // Needs the page still set, so it comes before the pointers are reset.
    evaluate(PlayerPageCommands::clearNowPlaying());
    m_webView = nullptr;
    m_webViewAlive = nullptr;
    unregisterFromBus();
    onNativeCommand = nullptr;
}

WebHost *MediaKeyService::activeWebView() const
{
    return m_webViewAlive ? m_webView : nullptr;
}

QString MediaKeyService::playbackStatus() const
{
    if (playing)
        return QStringLiteral("Playing");
    // The title alone separates the two: not playing with a title is Paused, without one Stopped.
    return currentTitle.isEmpty() ? QStringLiteral("Stopped") : QStringLiteral("Paused");
}

QVariantMap MediaKeyService::metadata() const
{
    QVariantMap fields {
        { QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackId(currentVideoId))) },
        { QStringLiteral("xesam:title"), currentTitle },
    };
    if (!currentArtist.isEmpty())
        fields.insert(QStringLiteral("xesam:artist"), QStringList { currentArtist });
    if (!currentVideoId.isEmpty()) {
        // The map is built anew on each call, so a poster cached after the first publish appears
        // at the next one.
        const QString poster = m_posterFile(currentVideoId);
        if (QFileInfo(poster).isFile())
            fields.insert(
                QStringLiteral("mpris:artUrl"), QUrl::fromLocalFile(poster).toString(QUrl::FullyEncoded));
    }
    return fields;
}

void MediaKeyService::queueCommand(const QString &action)
{
    // The bus call returns before the handler runs. The handler is tested at delivery, so a
    // detach() in between drops the command, and `this` as context drops it if the service is
    // destroyed.
    QMetaObject::invokeMethod(
        this,
        [this, action] {
            if (onNativeCommand)
                onNativeCommand(action);
        },
        Qt::QueuedConnection);
}

QString MediaKeyService::trackId(const QString &videoId)
{
    if (videoId.isEmpty())
        return QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");
    QString path = QStringLiteral("/org/tavelune/Tavelune/track/");
    for (const char byte : videoId.toUtf8()) {
        // The limit of 0x80 comes first because QChar would count some Latin-1 bytes as letters.
        // The underscore is escaped too, which keeps different ids apart: "a-B_1" becomes
        // "a_2dB_5f1".
        if (uchar(byte) < 0x80 && QChar::isLetterOrNumber(uchar(byte)))
            path += QLatin1Char(byte);
        else
            path += u'_' + QString::number(uchar(byte), 16).rightJustified(2, u'0');
    }
    return path;
}

void MediaKeyService::registerOnBus()
{
    // Without a session bus there is no desktop control to reach.
    if (m_registered || !m_bus.isConnected())
        return;
    const QString path = QString(objectPath);
    // The object is exported before the name is claimed, so a client that sees the name finds a
    // player behind it. If the name is taken, the export is undone and a later call can try again.
    if (!m_bus.registerObject(path, this, QDBusConnection::ExportAdaptors)) {
        qCWarning(ioLog) << "media keys: cannot export the player on the session bus";
        return;
    }
    if (!m_bus.registerService(QString(busName))) {
        qCWarning(ioLog) << "media keys: the player's bus name is taken";
        m_bus.unregisterObject(path);
        return;
    }
    m_registered = true;
    // The starting copy for publish(), so only later changes are signalled.
    m_publishedStatus = playbackStatus();
    m_publishedMetadata = metadata();
}

void MediaKeyService::unregisterFromBus()
{
    // Makes a second call harmless, as when the destructor follows detach().
    if (!m_registered)
        return;
    m_registered = false;
    m_bus.unregisterService(QString(busName));
    m_bus.unregisterObject(QString(objectPath));
}

void MediaKeyService::publish()
{
    if (!m_registered)
        return;
    QVariantMap changed;
    if (const QString status = playbackStatus(); status != m_publishedStatus) {
        m_publishedStatus = status;
        changed.insert(QStringLiteral("PlaybackStatus"), status);
    }
    if (const QVariantMap fields = metadata(); fields != m_publishedMetadata) {
        m_publishedMetadata = fields;
        changed.insert(QStringLiteral("Metadata"), fields);
    }
    if (changed.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(QString(objectPath),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
    // The arguments PropertiesChanged requires: interface, changed values, and the names of
    // invalidated properties, here none because the values are sent along.
    signal << QString(MprisPlayerAdaptor::interfaceName) << changed << QStringList();
    m_bus.send(signal);
}

// The page gets a web address where the bus gets a local file; without a video it is empty.
QString MediaKeyService::artworkAddress() const
{
    if (currentVideoId.isEmpty())
        return {};
    return LoFiEndpoints::at(
        LoFiEndpoints::current().images, QStringLiteral("/vi/%1/hqdefault.jpg").arg(currentVideoId))
        .toString();
}

void MediaKeyService::evaluate(const QString &script)
{
    if (WebHost *webView = activeWebView())
        webView->evaluate(script);
}

} // namespace LoFiPlayerKit
