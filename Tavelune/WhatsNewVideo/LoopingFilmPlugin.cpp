/*
 * Plays a local film in an endless loop inside a video widget and reports its size and its errors
 * through callbacks. The plugin only creates the view, which owns its player and audio output as
 * child objects. Playback follows the widget's visibility, so nothing plays until the view is
 * first shown.
 */
#include "Tavelune/WhatsNewVideo/LoopingFilmPlugin.h"

#include <QAudioOutput>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoWidget>

namespace Tavelune {
namespace {

// Plays while shown, pauses when hidden; the player goes with the view.
class LoopingFilmView final : public QVideoWidget
{
public:
    LoopingFilmView(const QString &path, std::function<void(QSize)> onSize, std::function<void()> onError,
        QWidget *parent)
        : QVideoWidget(parent)
        , m_player(new QMediaPlayer(this))
        , m_audio(new QAudioOutput(this))
    {
        setAspectRatioMode(Qt::KeepAspectRatio);
        m_player->setAudioOutput(m_audio);
        m_player->setVideoOutput(this);
        m_player->setLoops(QMediaPlayer::Infinite);
        // Either callback may be empty, so each is tested before it is called.
        connect(m_player, &QMediaPlayer::errorOccurred, this, [onError](QMediaPlayer::Error error) {
            if (error != QMediaPlayer::NoError && onError)
                onError();
        });
        // Metadata can change more than once and may lack a resolution. An absent one converts to
        // an invalid QSize and is skipped; a valid one may be reported repeatedly.
        connect(m_player, &QMediaPlayer::metaDataChanged, this, [this, onSize] {
            const QSize size = m_player->metaData().value(QMediaMetaData::Resolution).toSize();
            if (size.isValid() && onSize)
                onSize(size);
        });
        // Set last, so that errors and metadata from loading find their handlers connected.
        m_player->setSource(QUrl::fromLocalFile(path));
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QVideoWidget::showEvent(event);
        m_player->play();
    }
    void hideEvent(QHideEvent *event) override
    {
        // Pausing, unlike stopping, keeps the position, so the next show resumes there.
        m_player->pause();
        QVideoWidget::hideEvent(event);
    }

private:
    QMediaPlayer *m_player;
    QAudioOutput *m_audio;
};

} // namespace

QWidget *LoopingFilmPlugin::makePlayer(
    const QString &path, std::function<void(QSize)> onSize, std::function<void()> onError, QWidget *parent)
{
    return new LoopingFilmView(path, std::move(onSize), std::move(onError), parent);
}

} // namespace Tavelune
