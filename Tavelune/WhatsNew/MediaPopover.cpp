/*
 * Shows the picture or film of a release note in a popover that a small button opens and closes.
 * The button's toggle() creates a content widget, whose constructor puts up a loading view and
 * starts the loader it owns. loaded() then turns the result into a framed picture, a player from
 * the video plugin or a failure view. Each of these views goes through setState(), which swaps it
 * in, moves the focus, fits the size and announces the state. As the loader is a member of the
 * content, a film's temporary file stays for as long as the content does.
 */
#include "Tavelune/WhatsNew/MediaPopover.h"

#include "Tavelune/WhatsNew/WhatsNewVideoPlugin.h"

#include "MoreUI/Helpers/AccessibleRole.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/ColorScheme.h"
#include "MoreUI/Painting/SymbolIcons.h"
#include "MoreUI/Painting/SystemColors.h"
#include "MoreUI/Popover/PopoverWindow.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace Tavelune {
namespace {

QString popoverText(const char *key)
{
    return MoreUI::localized(QString::fromLatin1(key));
}

bool darkScheme()
{
    // Asked anew at each call. The framed picture calls it on every paint and so follows a scheme
    // change, while the loading and failure views keep the colours they were built with.
    return MoreUI::ColorSchemeMonitor::shared().scheme() == MoreUI::ColorScheme::dark;
}

// A picture drawn into a rounded frame with a faint outline.
class FramedPicture final : public QWidget
{
public:
    FramedPicture(QImage image, QSize size)
        : m_image(std::move(image))
    {
        setFixedSize(size);
        // Gives focusFirstIn() a place to land, so keyboard users and screen readers reach the
        // picture.
        setFocusPolicy(Qt::TabFocus);
        setAccessibleName(popoverText("whatsnew_media_image_a11y"));
        MoreUI::setAccessibleRole(*this, QAccessible::Graphic);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath frame;
        // Moved in by half a pixel so that the one-pixel outline, centred on the path, covers
        // whole pixels: a line at 0.5 spans 0 to 1.
        frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), MediaPopoverContent::frameCorner,
            MediaPopoverContent::frameCorner);
        painter.setClipPath(frame);
        painter.drawImage(QRectF(rect()), m_image);
        // The clip must end before the outline is drawn, or its outer half would be cut away.
        painter.setClipping(false);
        QColor stroke = MoreUI::SystemColors::primaryLabel(darkScheme());
        stroke.setAlphaF(0.12);
        painter.setPen(QPen(stroke, 1));
        painter.drawPath(frame);
    }

private:
    QImage m_image;
};

QWidget *loadingView()
{
    auto *view = new QWidget;
    view->setFixedSize(180, 120);
    auto *layout = new QVBoxLayout(view);
    layout->setSpacing(10);
    layout->addStretch();
    auto *spinner = new QProgressBar;
    // An empty range makes the bar show endless activity instead of a percentage, as no progress
    // is passed on from the loader.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(80, 6);
    layout->addWidget(spinner, 0, Qt::AlignHCenter);
    auto *label = new QLabel(popoverText("whatsnew_media_loading"));
    // The view itself takes no focus, so this label is the stop that focusFirstIn() finds.
    label->setFocusPolicy(Qt::TabFocus);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, MoreUI::SystemColors::secondaryLabel(darkScheme()));
    label->setPalette(palette);
    layout->addWidget(label, 0, Qt::AlignHCenter);
    layout->addStretch();
    return view;
}

// Gives the focus to `view`, or to the first of its widgets that Tab stops at.
void focusFirstIn(QWidget &view)
{
    // The focus chain is a ring that runs on into the rest of the window, so the walk ends at the
    // first widget outside the view. When nothing inside accepts Tab, the focus stays where it
    // was.
    for (QWidget *w = &view; w; w = w->nextInFocusChain()) {
        if (w != &view && !view.isAncestorOf(w))
            return;
        // Tests a single bit, so widgets that accept both Tab and clicks match too.
        if (w->focusPolicy() & Qt::TabFocus) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

QWidget *failureView()
{
    auto *view = new QWidget;
    view->setFixedWidth(260);
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(10);
    const QColor secondary = MoreUI::SystemColors::secondaryLabel(darkScheme());
    auto *symbol = new QLabel;
    symbol->setPixmap(MoreUI::SymbolIcons::icon(QStringLiteral("wifi.slash"), secondary).pixmap(30, 30));
    layout->addWidget(symbol, 0, Qt::AlignHCenter);
    auto *title = new QLabel(popoverText("whatsnew_media_offline_title"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    auto *body = new QLabel(popoverText("whatsnew_media_offline_body"));
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignHCenter);
    QPalette palette = body->palette();
    palette.setColor(QPalette::WindowText, secondary);
    body->setPalette(palette);
    layout->addWidget(body);
    // Title and text are read as one: the view carries both in its name, is the only Tab stop set
    // here, and has its children folded away for accessibility.
    view->setAccessibleName(title->text() + u' ' + body->text());
    view->setFocusPolicy(Qt::TabFocus);
    MoreUI::setAccessibleRole(*view, QAccessible::StaticText, MoreUI::AccessibleChildren::folded);
    return view;
}

} // namespace

// Fits a picture into the limits with its proportions kept, and does not enlarge a small one. If
// the limits were 400 by 300, a picture of 1600 by 800 would first get height 300 and, at ratio 2,
// width 600; that is too wide, so it ends as 400 by 200.
QSizeF mediaImageDisplaySize(const QSizeF &picture)
{
    const qreal w = picture.width(), h = picture.height();
    // Keeps the division below from dividing by zero; an empty picture comes out as 0 by 0.
    const qreal h1 = h <= 1 ? 1 : h;
    qreal dh = std::min(h, MediaPopoverContent::maxHeight);
    qreal a = w / h1;
    qreal dw = a * dh;
    if (dw > MediaPopoverContent::maxWidth) {
        dw = MediaPopoverContent::maxWidth;
        dh = MediaPopoverContent::maxWidth / (a <= 0.0001 ? 0.0001 : a);
    }
    return { dw, dh };
}

// The height is always the maximum and only the width follows the film, up to its own limit. An
// unknown size counts as 16:9: with a height limit of 180 the width would be 320, if the width
// limit allows it.
QSizeF mediaVideoDisplaySize(const QSizeF &natural)
{
    const qreal a
        = natural.width() > 0 && natural.height() > 0 ? natural.width() / natural.height() : 16.0 / 9.0;
    return { std::min(a * MediaPopoverContent::maxHeight, MediaPopoverContent::maxWidth),
        MediaPopoverContent::maxHeight };
}

MediaPopoverContent::MediaPopoverContent(const ReleaseMedia &media, QUrl base, QWidget *parent)
    : QWidget(parent)
    , m_loader(std::move(base))
    , m_stack(new QStackedLayout)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(int(framePadding), int(framePadding), int(framePadding), int(framePadding));
    outer->addLayout(m_stack);
    // Runs before the widget sits in a popover, so setState() skips the focus and placement steps
    // here.
    setState(State::loading, loadingView());
    // Connected before load(), because a refused address is reported from within that call and the
    // failure would otherwise be missed.
    connect(&m_loader, &MediaLoader::finished, this, &MediaPopoverContent::loaded);
    m_loader.load(media);
}

void MediaPopoverContent::setState(State state, QWidget *view)
{
    // The new view is added before the old one goes, so the stack is never empty and the focus can
    // move across while both exist.
    m_stack->addWidget(view);
    m_stack->setCurrentWidget(view);
    auto *popover = qobject_cast<MoreUI::PopoverWindow *>(window());
    // In a popover, what it shows now takes the focus from what it showed, and is read.
    if (popover)
        focusFirstIn(*view);
    // New views are appended, so removing index 0 until one is left keeps the newest. The old view
    // is deleted later, as it may still be handling an event.
    while (m_stack->count() > 1) {
        QWidget *old = m_stack->widget(0);
        m_stack->removeWidget(old);
        old->deleteLater();
    }
    m_state = state;
    adjustSize();
    // The size has just changed, so the popover is placed again at the edge it already points
    // from.
    if (popover)
        popover->popUp(popover->arrowEdge());
    emit stateChanged(state);
}

void MediaPopoverContent::showFailure(const QString &reason)
{
    m_failureReason = reason;
    setState(State::failed, failureView());
}

void MediaPopoverContent::loaded(const MediaLoader::Result &result)
{
    if (const auto *failure = std::get_if<MediaLoader::Failure>(&result)) {
        showFailure(failure->reason);
    } else if (const auto *image = std::get_if<QImage>(&result)) {
        // Converts device pixels to logical ones: 800 by 600 at a ratio of 2 is laid out as 400 by
        // 300.
        const QSizeF size = mediaImageDisplaySize(QSizeF(image->size()) / image->devicePixelRatio());
        setState(State::image, new FramedPicture(*image, size.toSize()));
    } else if (const auto *video = std::get_if<MediaLoader::VideoFile>(&result)) {
        WhatsNewVideoPlugin *plugin = whatsNewVideoPlugin();
        // Without a plugin the film cannot be shown, and the user gets the same view as for a
        // failed download; only the stored reason differs.
        if (!plugin) {
            showFailure(QStringLiteral("unplayable"));
            return;
        }
        // The player's callbacks may come after the content is gone, so they hold a guarded
        // pointer and test it first.
        QPointer<MediaPopoverContent> self(this);
        QWidget *player = plugin->makePlayer(
            video->path,
            [self](QSize natural) {
                // A size that arrives before the player is shown, or after the failure view has
                // replaced it, must not resize the wrong view.
                if (self && self->m_state == State::video)
                    if (QWidget *view = self->m_stack->currentWidget()) {
                        view->setFixedSize(mediaVideoDisplaySize(QSizeF(natural)).toSize());
                        self->adjustSize();
                    }
            },
            [self] {
                // Queued so that the player is not replaced while it is still inside its own
                // callback. The pointer is tested again on delivery, since the popover may have
                // closed in between.
                if (self)
                    QMetaObject::invokeMethod(
                        self,
                        [self] {
                            if (self)
                                self->showFailure(QStringLiteral("unplayable"));
                        },
                        Qt::QueuedConnection);
            },
            nullptr);
        // The empty size selects the 16:9 fallback until the player reports the film's real size.
        player->setFixedSize(mediaVideoDisplaySize({}).toSize());
        player->setFocusPolicy(Qt::TabFocus);
        player->setAccessibleName(popoverText("whatsnew_media_video_a11y"));
        MoreUI::setAccessibleRole(*player, QAccessible::Animation);
        setState(State::video, player);
    }
}

// The tint is a function, called at each paint, so the symbol follows a colour that changes after
// construction.
MediaButton::MediaButton(
    ReleaseMedia media, const QString &itemTitle, std::function<QColor()> tint, QWidget *parent)
    : QAbstractButton(parent)
    , m_media(std::move(media))
    , m_tint(std::move(tint))
{
    setCursor(Qt::PointingHandCursor);
    const bool video = m_media.kind == ReleaseMedia::Kind::video;
    setToolTip(popoverText(video ? "whatsnew_media_tooltip_video" : "whatsnew_media_tooltip_image"));
    // Read apart from the row, the button says which item it shows.
    setAccessibleName(video ? MoreUI::localized(QStringLiteral("whatsnew_media_a11y_video.%@"), itemTitle)
                            : MoreUI::localized(QStringLiteral("whatsnew_media_a11y_image.%@"), itemTitle));
    setAccessibleDescription(popoverText("whatsnew_media_button_hint"));
    setFixedSize(18, 18);
    connect(this, &QAbstractButton::clicked, this, &MediaButton::toggle);
}

void MediaButton::toggle()
{
    // A second click closes the popover and starts nothing new.
    if (m_popover) {
        m_popover->close();
        return;
    }
    // Each opening makes fresh content and thereby starts a new load; nothing from an earlier
    // opening is reused.
    m_popover = new MoreUI::PopoverWindow(new MediaPopoverContent(m_media), this);
    m_popover->setAttribute(Qt::WA_DeleteOnClose);
    m_popover->popUp(Qt::RightEdge);
}

void MediaButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QString symbol = m_media.kind == ReleaseMedia::Kind::video ? QStringLiteral("play.rectangle.fill")
                                                                     : QStringLiteral("camera.viewfinder");
    // One pixel is left free on each side, so the symbol fills 16 by 16 of the 18 by 18 button.
    MoreUI::SymbolIcons::paint(painter, QRectF(rect()).adjusted(1, 1, -1, -1), symbol, m_tint());
}

} // namespace Tavelune
