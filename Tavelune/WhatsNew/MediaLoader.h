#pragma once

#include "Tavelune/WhatsNew/ReleaseNotes.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>
#include <variant>

class QNetworkAccessManager;
class QNetworkReply;
class QTemporaryFile;

namespace Tavelune {

// Whether `url` may be fetched for What's New: the scheme, host and port of
// `base`, no user name, and a path inside the base's folder once "." and ".."
// segments are resolved.
bool isAllowedMediaUrl(const QUrl &url, const QUrl &base);

// Fetches one picture or film of the release notes from the media folder:
// every address and every redirect hop inside the folder, a 15 s transfer
// time-out, a size cap that aborts the transfer as soon as it is passed, and
// the file's first bytes checked (PNG, MP4). A film is kept in a private cache
// file for as long as the loader lives. Main thread.
class MediaLoader final : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 imageCap = 10'485'760;
    static constexpr qint64 videoCap = 52'428'800;
    static constexpr int timeoutMs = 15'000;

    struct Failure
    {
        QString reason; // "oversized", "HTTP 404", "decode", "refused", or the transfer's error
    };
    struct VideoFile
    {
        QString path;
    };
    using Result = std::variant<QImage, VideoFile, Failure>;

    // `base` must be https in the program; tests hand in a loopback address.
    explicit MediaLoader(QUrl base = QUrl(ReleaseMedia::mediaBase()), QObject *parent = nullptr);
    ~MediaLoader() override;

    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    // Starts a load; one that runs still is dropped, and so is the film of the one before.
    void load(const ReleaseMedia &media);

signals:
    void finished(const Tavelune::MediaLoader::Result &result);

private:
    void fail(const QString &reason);
    void received();
    void done();

    QUrl m_base;
    int m_timeoutMs = timeoutMs;
    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_reply;
    ReleaseMedia::Kind m_kind = ReleaseMedia::Kind::image;
    QByteArray m_body;
    std::unique_ptr<QTemporaryFile> m_videoFile;
    bool m_finished = false;
};

} // namespace Tavelune
