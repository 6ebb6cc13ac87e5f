/*
 * Downloads one media file into memory, checks it and reports at most one result per load: a
 * decoded picture, the path of a temporary film file, or a failure reason. load() clears the old
 * state and starts the request, received() gathers bytes under the size cap, and done() checks the
 * whole body. fail() ends the load from any of these steps. m_finished marks a load as settled, so
 * later steps stop and no second result is sent.
 */
#include "Tavelune/WhatsNew/MediaLoader.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <sys/stat.h>

namespace Tavelune {
namespace {

QString normalizedPath(const QUrl &url)
{
    // Decoding comes after normalising, so an escaped slash can still reveal a dot segment:
    // "/media/..%2Fx" becomes "/media/../x", which begins with the folder but is refused by
    // hasDotSegment().
    return url.adjusted(QUrl::NormalizePathSegments).path(QUrl::FullyDecoded);
}

bool hasDotSegment(const QString &path)
{
    const QStringList segments = path.split(u'/');
    // Compares whole segments, so a name such as "a..b.png" passes.
    return segments.contains(QStringLiteral("..")) || segments.contains(QStringLiteral("."));
}

bool isPng(const QByteArray &bytes)
{
    return bytes.startsWith("\x89PNG\r\n\x1a\n");
}

bool isMp4(const QByteArray &bytes)
{
    // An MP4 file opens with a four-byte box size followed by the type "ftyp".
    return bytes.size() >= 12 && bytes.mid(4, 4) == "ftyp";
}

} // namespace

bool isAllowedMediaUrl(const QUrl &url, const QUrl &base)
{
    if (!url.isValid() || !base.isValid() || url.isRelative() || !url.userInfo().isEmpty())
        return false;
    // With 443 as the default, an address that spells out that port equals one that leaves it out.
    if (url.scheme().compare(base.scheme(), Qt::CaseInsensitive) != 0
        || url.host().compare(base.host(), Qt::CaseInsensitive) != 0 || url.port(443) != base.port(443))
        return false;
    const QString path = normalizedPath(url), folder = normalizedPath(base);
    // A path still holding ".." after normalising climbed above the root.
    return folder.endsWith(u'/') && path.startsWith(folder) && path.size() > folder.size()
        && !hasDotSegment(path);
}

MediaLoader::MediaLoader(QUrl base, QObject *parent)
    : QObject(parent)
    , m_base(std::move(base))
    , m_network(new QNetworkAccessManager(this))
{ }

MediaLoader::~MediaLoader()
{
    if (m_reply)
        m_reply->abort();
}

void MediaLoader::load(const ReleaseMedia &media)
{
    if (m_reply) {
        // Disconnected first, because abort() emits finished at once and done() would report the
        // old transfer's failure as the new one's.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    m_finished = false;
    m_body.clear();
    // Dropping the temporary file object also deletes the previous film from disk.
    m_videoFile.reset();
    m_kind = media.kind;
    if (!isAllowedMediaUrl(media.url, m_base)) {
        fail(QStringLiteral("refused"));
        return;
    }
    QNetworkRequest request(media.url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Tavelune/WhatsNew"));
    request.setTransferTimeout(m_timeoutMs);
    // Under this policy the reply waits at each redirect until redirectAllowed() is emitted, so a
    // refused target is not requested.
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::redirected, this, [this](const QUrl &target) {
        if (isAllowedMediaUrl(target, m_base))
            emit m_reply->redirectAllowed();
        else
            fail(QStringLiteral("refused"));
    });
    connect(m_reply, &QNetworkReply::readyRead, this, &MediaLoader::received);
    connect(m_reply, &QNetworkReply::finished, this, &MediaLoader::done);
}

void MediaLoader::received()
{
    const qint64 cap = m_kind == ReleaseMedia::Kind::video ? videoCap : imageCap;
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    // An announced length over the cap ends the load before the body is read. The header may be
    // missing, so the bytes are counted as well; a body of exactly the cap passes.
    if (length.isValid() && length.toLongLong() > cap) {
        fail(QStringLiteral("oversized"));
        return;
    }
    m_body += m_reply->readAll();
    if (m_body.size() > cap)
        fail(QStringLiteral("oversized"));
}

void MediaLoader::done()
{
    if (m_finished)
        return;
    // Qt reports a status of 400 or more as a transfer error too.
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Tested before the general error so that the reason reads "HTTP 404" instead of Qt's message.
    if (status >= 400) {
        fail(QStringLiteral("HTTP %1").arg(status));
        return;
    }
    if (m_reply->error() != QNetworkReply::NoError) {
        fail(m_reply->errorString());
        return;
    }
    // Picks up bytes still waiting in the reply. This may itself exceed the cap and fail, hence
    // the second check.
    received();
    if (m_finished)
        return;
    if (m_kind == ReleaseMedia::Kind::image) {
        QImage image;
        // The signature is checked first, and naming the format keeps other image decoders from
        // being tried.
        if (!isPng(m_body) || !image.loadFromData(m_body, "PNG")) {
            fail(QStringLiteral("decode"));
            return;
        }
        m_finished = true;
        m_body.clear();
        emit finished(image);
        return;
    }
    if (!isMp4(m_body)) {
        fail(QStringLiteral("decode"));
        return;
    }
    const QString folder
        = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/whatsnew");
    // Only this user may list the cache, as only this user may read its files.
    if (!QDir().mkpath(folder) || ::chmod(QFile::encodeName(folder).constData(), 0700) != 0) {
        fail(QStringLiteral("cache"));
        return;
    }
    m_videoFile = std::make_unique<QTemporaryFile>(folder + QStringLiteral("/media-XXXXXX.mp4"));
    // QTemporaryFile creates its file readable and writable by the owner only.
    if (!m_videoFile->open() || m_videoFile->write(m_body) != m_body.size() || !m_videoFile->flush()) {
        m_videoFile.reset();
        fail(QStringLiteral("cache"));
        return;
    }
    // Set before the signal: a receiver may call load() from its slot, and setting it afterwards
    // would mark that new load as finished.
    m_finished = true;
    m_body.clear();
    emit finished(VideoFile { m_videoFile->fileName() });
}

void MediaLoader::fail(const QString &reason)
{
    if (m_finished)
        return;
    m_finished = true;
    m_body.clear();
    m_videoFile.reset();
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        // Deleted later because this can run inside one of the reply's own signals.
        m_reply->deleteLater();
    }
    emit finished(Failure { reason });
}

} // namespace Tavelune
