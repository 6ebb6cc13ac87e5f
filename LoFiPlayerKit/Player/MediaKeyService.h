#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <functional>

namespace LoFiPlayerKit {

class WebHost;

// Connects the streaming player to the desktop's media controls. The desktop
// side is an MPRIS player on the session bus: its play, pause, next and
// previous commands leave through onNativeCommand on a later turn of the main
// loop, and it shows the Now Playing record (title, artist, poster, playing or
// paused). The page side sends the same record to the player page's own media
// session. Any local peer may send the commands, as with the desktop's other
// remote controls; only the five player commands act. The player stays on the
// bus from attach() or beginNativeSession() until detach(). Main thread.
class MediaKeyService final : public QObject
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView busName { "org.mpris.MediaPlayer2.tavelune" };
    static constexpr QLatin1StringView objectPath { "/org/mpris/MediaPlayer2" };

    // The cached poster file of a video; it counts only once it exists.
    using PosterFile = std::function<QString(const QString &videoId)>;

    // On the session bus, with the posters of the shared thumbnail cache.
    explicit MediaKeyService(QObject *parent = nullptr);
    MediaKeyService(QDBusConnection bus, PosterFile posterFile, QObject *parent = nullptr);
    ~MediaKeyService() override;

    // Receives "play", "pause", "toggle", "next" or "prev".
    std::function<void(const QString &action)> onNativeCommand;
    // The record: assigning sends nothing, pushNowPlaying() publishes it.
    QString currentTitle;
    QString currentArtist;
    QString currentVideoId;
    bool playing = false;

    void setPlaying(bool playing);
    void pushNowPlaying();
    // Makes `webView` the page that gets the record; the one before loses its
    // record. Held weakly: a page whose widget is gone gets nothing more.
    void attach(WebHost *webView);
    void beginNativeSession();
    // The page's own media session reaches no desktop control here, so a new
    // page takes nothing over: the player stays on the bus until detach().
    void endNativeSession() { }
    // Clears the page's record, forgets the page, leaves the bus and drops
    // onNativeCommand.
    void detach();

    bool isNativeSessionActive() const { return m_registered; }
    WebHost *activeWebView() const;

    // What the bus interfaces show: the record as last published.
    const QString &publishedStatus() const { return m_publishedStatus; }
    const QVariantMap &publishedMetadata() const { return m_publishedMetadata; }
    // Hands a bus command to onNativeCommand on a later turn of the main loop.
    void queueCommand(const QString &action);

    // A valid object path naming the video: characters other than ASCII
    // letters and digits become "_" and their hexadecimal UTF-8 bytes.
    static QString trackId(const QString &videoId);

private:
    void registerOnBus();
    void unregisterFromBus();
    // Sends PropertiesChanged for what differs from the last published state.
    void publish();
    QString playbackStatus() const;
    QVariantMap metadata() const;
    QString artworkAddress() const;
    void evaluate(const QString &script);

    QDBusConnection m_bus;
    PosterFile m_posterFile;
    WebHost *m_webView = nullptr;
    QPointer<QWidget> m_webViewAlive;
    bool m_registered = false;
    QString m_publishedStatus;
    QVariantMap m_publishedMetadata;
};

} // namespace LoFiPlayerKit
