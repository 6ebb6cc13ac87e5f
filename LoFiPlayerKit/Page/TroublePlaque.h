#pragma once

#include <QWidget>

#include <optional>

class QLabel;

namespace LoFiPlayerKit {

class LoFiPlayerController;
class PlaqueButton;

// The card that covers the video when the stream cannot play: the
// connection plaque (offline, or the video service unreachable) with Retry,
// or the video plaque (the player reported an error) with Skip and Open in
// browser. Offline wins over a player error; a web engine that cannot run as
// the root user wins over both, with no button. It lies over exactly the
// video's 16:9 frame inside the page's padding and hides itself when nothing
// is wrong; its text and buttons are made when it first shows. Main thread.
class TroublePlaque final : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { none, connection, video, rootUser };

    static constexpr qreal cornerRadius = 16;

    explicit TroublePlaque(LoFiPlayerController &controller, QWidget *parent = nullptr);

    static Kind choose(bool isConnected, const std::optional<int> &lastError, bool cannotRunAsRoot = false);

    Kind kind() const { return m_kind; }
    const QString &iconName() const { return m_icon; }
    QString text() const;
    QList<PlaqueButton *> buttons() const;
    // The video's frame in this widget, the same as the surface's.
    QRect cardRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void makeCard();
    void layoutCard();

    LoFiPlayerController &m_controller;
    Kind m_kind = Kind::none;
    bool m_unreachable = false;
    QString m_icon;
    QLabel *m_text = nullptr;
    PlaqueButton *m_retry = nullptr;
    PlaqueButton *m_skip = nullptr;
    PlaqueButton *m_open = nullptr;
};

} // namespace LoFiPlayerKit
