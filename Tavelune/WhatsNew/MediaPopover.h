#pragma once

#include "Tavelune/WhatsNew/MediaLoader.h"

#include "MoreUI/Popover/PopoverWindow.h"

#include <QAbstractButton>
#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>

class QStackedLayout;

namespace Tavelune {

// Picture size in the popover: its own size, made smaller to fit 700 × 400, never larger.
QSizeF mediaImageDisplaySize(const QSizeF &picture);
// Film size in the popover: 400 high, as wide as its ratio asks up to 700 (16:9 when unknown).
QSizeF mediaVideoDisplaySize(const QSizeF &natural);

// The content of a release medium's popover: a loading line, then the picture,
// the looping film or a message that it could not be loaded, each of which
// takes the focus in its turn, so that it is read. It loads when made;
// closing the popover drops the load and the film's file.
class MediaPopoverContent final : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal maxHeight = 400, maxWidth = 700, framePadding = 12, frameCorner = 8;
    enum class State { loading, image, video, failed };

    explicit MediaPopoverContent(
        const ReleaseMedia &media, QUrl base = QUrl(ReleaseMedia::mediaBase()), QWidget *parent = nullptr);

    State state() const { return m_state; }
    QString failureReason() const { return m_failureReason; }

signals:
    void stateChanged(Tavelune::MediaPopoverContent::State state);

private:
    void loaded(const MediaLoader::Result &result);
    void showFailure(const QString &reason);
    void setState(State state, QWidget *view);

    MediaLoader m_loader;
    QStackedLayout *m_stack;
    State m_state = State::loading;
    QString m_failureReason;
};

// The small symbol button at the end of an item's first line that opens or
// closes the popover of its picture or film.
class MediaButton final : public QAbstractButton
{
    Q_OBJECT
public:
    // `tint` is asked at every paint, so the symbol follows the colour scheme;
    // `itemTitle` is the title of the item the media belongs to.
    MediaButton(ReleaseMedia media, const QString &itemTitle, std::function<QColor()> tint,
        QWidget *parent = nullptr);

    bool isPresented() const { return bool(m_popover); }
    MoreUI::PopoverWindow *popover() const { return m_popover; }
    QSize sizeHint() const override { return { 18, 18 }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void toggle();

    ReleaseMedia m_media;
    std::function<QColor()> m_tint;
    QPointer<MoreUI::PopoverWindow> m_popover;
};

} // namespace Tavelune
