/*
 * Shows a looping video by painting each decoded frame itself. The constructor resolves the
 * resource once; showing the view creates a player and a sink, and hiding it destroys both. Frames
 * go from the sink to showFrame(), which keeps an image for paintEvent(). The end of an item is
 * posted as a notification, and the observer of each view answers it by calling play(), which
 * makes the loop.
 */
#include "MoreUI/Video/GifyVideoView.h"

#include "MoreUI/Helpers/ViewHelpers.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/Fonts.h"

#include "Platform/DispatchQueue.h"

#include <QFileInfo>
#include <QMediaPlayer>
#include <QPainter>
#include <QPointer>
#include <QVideoFrame>
#include <QVideoSink>

namespace MoreUI {

const QString GifyVideoView::itemDidPlayToEnd = QStringLiteral("MoreUI.VideoItemDidPlayToEnd");

namespace {

QString videoResource(const QString &root, const QString &name, const QString &extension)
{
    const auto unsafe = [](const QString &part) {
        return part.contains(u'/') || part.contains(QLatin1String(".."));
    };
    // Refused before the file system is asked, so a name cannot lead out of the root. The root
    // itself is not checked.
    if (name.isEmpty() || unsafe(name) || unsafe(extension))
        return {};
    const QString path = root + u'/' + name + u'.' + extension;
    return QFileInfo(path).isFile() ? path : QString();
}

QUrl sourceOf(const QString &path)
{
    // A resource path such as ":/videos/a.ogv" becomes "qrc:/videos/a.ogv", the form a URL needs;
    // other paths become file URLs.
    return path.startsWith(u':') ? QUrl(QStringLiteral("qrc") + path) : QUrl::fromLocalFile(path);
}

} // namespace

GifyVideoView::GifyVideoView(
    const QString &videoName, const QString &extension, const QString &bundleRoot, QWidget *parent)
    : QWidget(parent)
    , m_videoName(videoName)
    , m_path(videoResource(bundleRoot, videoName, extension))
{
    if (!m_path.isEmpty())
        makeFullyIntaractable(this);
    m_endObserver = Platform::NotificationCenter::defaultCenter().addObserver(
        itemDidPlayToEnd, nullptr, Platform::DispatchQueue::main(),
        [self = QPointer(this)](const Platform::Notification &) {
            // The first test covers a view already destroyed, the second a hidden one, which has
            // no player.
            if (self && self->m_player)
                self->m_player->play();
        });
}

GifyVideoView::~GifyVideoView()
{
    Platform::NotificationCenter::defaultCenter().removeObserver(m_endObserver);
    releasePlayer();
}

QString GifyVideoView::missingText() const
{
    return localized(QStringLiteral("Can't open video resource \"%@\""), m_videoName);
}

QSize GifyVideoView::sizeHint() const
{
    return m_frame.isNull() ? QSize(160, 90) : m_frame.size();
}

void GifyVideoView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A view that already has its player keeps it when another show event comes.
    if (!m_path.isEmpty() && !m_player)
        startPlayer();
}

void GifyVideoView::hideEvent(QHideEvent *event)
{
    releasePlayer();
    QWidget::hideEvent(event);
}

void GifyVideoView::startPlayer()
{
    m_player = new QMediaPlayer(this);
    m_sink = new QVideoSink(this);
    m_player->setVideoSink(m_sink);
    // The sink and both connections are in place before the source is set, so no early frame or
    // status is missed.
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &GifyVideoView::showFrame);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [player = m_player](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia)
            Platform::NotificationCenter::defaultCenter().post({ itemDidPlayToEnd, player, {} });
    });
    m_player->setSource(sourceOf(m_path));
    m_player->play();
}

void GifyVideoView::releasePlayer()
{
    // Disconnects first, so no frame reaches showFrame() during the teardown. The pointers are
    // nulled afterwards, which lets the destructor call this again after a hide.
    if (m_sink)
        m_sink->disconnect(this);
    delete m_player;
    m_player = nullptr;
    delete m_sink;
    m_sink = nullptr;
    // Drops the last picture, so the next showing does not begin with an old frame.
    m_frame = QImage();
}

void GifyVideoView::showFrame(const QVideoFrame &frame)
{
    m_frame = frame.toImage();
    update();
}

void GifyVideoView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_path.isEmpty()) {
        painter.setFont(Fonts::text(13));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, missingText());
        return;
    }
    if (m_frame.isNull())
        return;
    // A 64 x 48 frame in a 200 x 100 view becomes about 133 x 100, with some 33 left free on each
    // side.
    QSizeF shown = m_frame.size();
    shown.scale(size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), shown);
    target.moveCenter(QRectF(rect()).center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_frame);
}

} // namespace MoreUI
