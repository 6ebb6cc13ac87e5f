#pragma once

#include "Platform/NotificationCenter.h"

#include <QImage>
#include <QWidget>

class QMediaPlayer;
class QVideoFrame;
class QVideoSink;

namespace MoreUI {

// A video of the program's resources, played muted (the player has no audio
// output) without controls from the moment the view is shown. Whenever any
// video view's item plays to its end, every shown view starts playing again
// from where its player stands; Qt's player starts over from the beginning
// when asked to play at the end. The player exists while the view is shown
// and is released when it is hidden. A resource that is not there shows a
// line saying so.
class GifyVideoView final : public QWidget
{
    Q_OBJECT
public:
    // The notification posted, with the player as its object, when an item ends.
    static const QString itemDidPlayToEnd;

    // The video "<bundleRoot>/<videoName>.<extension>"; names holding "/" or
    // ".." are never looked up.
    GifyVideoView(const QString &videoName, const QString &extension,
        const QString &bundleRoot = QStringLiteral(":/videos"), QWidget *parent = nullptr);
    ~GifyVideoView() override;

    // The resource's file, or empty when there is none.
    QString resourcePath() const { return m_path; }
    // The player while the view is shown, else null.
    QMediaPlayer *player() const { return m_player; }
    QString missingText() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void startPlayer();
    void releasePlayer();
    void showFrame(const QVideoFrame &frame);

    QString m_videoName;
    QString m_path;
    QMediaPlayer *m_player = nullptr;
    QVideoSink *m_sink = nullptr;
    QImage m_frame;
    Platform::NotificationCenter::Token m_endObserver;
};

} // namespace MoreUI
