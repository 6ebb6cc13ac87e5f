/*
 * Draws one playlist row and turns clicks on it, its buttons and its menu into callbacks. m_shown
 * keeps the stream last read through the binding, and m_state keeps what the owner decides about
 * it, such as edit mode. setStream(), setState(), toggleFavorite() and the thumbnail's hover
 * change these and then call refresh(), which brings the buttons, the badge, the star and their
 * places into line. Painting reads these kept copies and not the binding, so a change in the list
 * shows once setStream() has been called.
 */
#include "LoFiPlayerKit/Playlist/PlaylistRow.h"

#include "LoFiPlayerKit/FormStyle.h"
#include "LoFiPlayerKit/Page/ControlButton.h"
#include "LoFiPlayerKit/YouTubeThumbView.h"
#include "MoreUI/Helpers/AccessibleValueText.h"
#include "MoreUI/Helpers/MenuPopup.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/ColorScheme.h"
#include "MoreUI/Painting/SymbolIcons.h"
#include "MoreUI/Painting/SystemColors.h"
#include "MoreUI/Styles/DestructiveMenuStyle.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace LoFiPlayerKit {

namespace {

constexpr int rowPadding = 6;
constexpr int rowSpacing = 10;
constexpr QSize thumbSize(56, 32);
constexpr int starDiameter = 16;
constexpr int badgeDiameter = 12;

// The row's buttons say which stream they act on: "Play <title>".
ControlButton::Naming rowButtonNaming(const QString &title)
{
    // The title is copied into the closure, so a changed title needs a new naming, as setStream()
    // sets. Symbols without a text for the stream fall back to the button's general name.
    return [title](const QString &symbol) {
        if (symbol == u"play.fill")
            return MoreUI::localized(QStringLiteral("lofi_a11y_play_stream.%@"), title);
        if (symbol == u"pause.fill")
            return MoreUI::localized(QStringLiteral("lofi_a11y_pause_stream.%@"), title);
        if (symbol == u"square.and.pencil")
            return MoreUI::localized(QStringLiteral("lofi_a11y_edit_stream.%@"), title);
        return ControlButton::accessibleNameFor(symbol);
    };
}

// Fill of the delete badge while deletion is disabled.
QColor grayBadge()
{
    QColor gray = MoreUI::SystemColors::gray();
    gray.setAlphaF(0.6);
    return gray;
}

// A round button on a corner of the thumbnail: the favourite star or the
// delete badge. It takes its own clicks, so they never reach the row.
class PlaylistRowCornerButton final : public QWidget
{
public:
    std::function<void()> action;
    std::function<void(QPainter &, const QRectF &)> paint;

    PlaylistRowCornerButton(int diameter, QWidget *parent)
        : QWidget(parent)
    {
        // For the star, 16 + 2 gives a widget of 18. The circle is painted in a box of 16 at (1,
        // 0.5), which leaves 1.5 pixels below it for a shadow drawn one pixel lower.
        setFixedSize(diameter + 2, diameter + 2); // room for the outline and shadow
        setCursor(Qt::ArrowCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (paint)
            paint(p, QRectF(1, 0.5, width() - 2, height() - 2));
    }
    // Accepting the press makes this widget the one that gets the release, and keeps the row from
    // taking it as the start of a click.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        const QPointF centre = QRectF(rect()).center();
        const QPointF offset = event->position() - centre;
        const qreal radius = width() / 2.0;
        // Only the round area counts, measured by squared distance. In a widget of 18 the radius
        // is 9, so a release 6 right and 6 down of the centre acts (72 against 81), while one at 8
        // and 8 (128) falls in the empty corner and does nothing. A release dragged off the button
        // fails the same test.
        if (action && offset.x() * offset.x() + offset.y() * offset.y() <= radius * radius)
            action();
    }
};

} // namespace

// m_shown is read from m_stream after the argument has been moved into it, which works because the
// class declares m_stream first. m_starShown starts at its end value, so a favourite's star is
// there from the first paint instead of fading in.
PlaylistRow::PlaylistRow(Vodoziriru::Flow::Binding<Stream> stream, State state, Actions actions,
    std::shared_ptr<LoFiClock> clock, QWidget *parent)
    : QWidget(parent)
    , m_stream(std::move(stream))
    , m_shown(m_stream.get())
    , m_state(std::move(state))
    , m_actions(std::move(actions))
    , m_clock(std::move(clock))
    , m_thumb(new YouTubeThumbView(ThumbCache::Size::row, 8, this))
    , m_starShown(m_shown.pinned ? 1 : 0, this)
{
    setAttribute(Qt::WA_Hover);
    setMinimumHeight(rowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_thumb->setFixedSize(thumbSize);
    m_thumb->setVideoId(m_shown.videoId);
    // The thumbnail and, further down, the star report Enter and Leave to eventFilter(), which
    // treats the two as one hover area.
    m_thumb->installEventFilter(this);

    auto *badge = new PlaylistRowCornerButton(badgeDiameter, this);
    // The condition is read at the click, because the badge stays visible while deletion is
    // disabled and only changes its colours and cursor.
    badge->action = [this] {
        if (!m_state.disableDelete && m_actions.onDelete)
            m_actions.onDelete();
    };
    badge->paint = [this](QPainter &p, const QRectF &box) {
        const bool allowed = !m_state.disableDelete;
        QColor shadow(0, 0, 0, qRound((allowed ? 0.35 : 0.2) * 255));
        p.setPen(Qt::NoPen);
        p.setBrush(shadow);
        p.drawEllipse(box.translated(0, 1));
        p.setBrush(allowed ? MoreUI::SystemColors::red() : grayBadge());
        p.setPen(QPen(QColor(255, 255, 255, allowed ? 255 : qRound(0.4 * 255)), 1));
        p.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
        p.setPen(
            QPen(QColor(255, 255, 255, allowed ? 255 : qRound(0.9 * 255)), 1.6, Qt::SolidLine, Qt::RoundCap));
        const QPointF c = box.center();
        p.drawLine(QPointF(c.x() - 2.8, c.y()), QPointF(c.x() + 2.8, c.y()));
    };
    m_badge = badge;

    auto *star = new PlaylistRowCornerButton(starDiameter, this);
    star->action = [this] { toggleFavorite(); };
    star->paint = [this](QPainter &p, const QRectF &box) {
        // Comes and goes with a fade and a slight scale about its centre.
        const qreal shown = m_starShown.value();
        // Halfway through the fade the opacity is 0.5 and the scale 0.975.
        p.setOpacity(shown);
        p.translate(box.center());
        p.scale(0.95 + 0.05 * shown, 0.95 + 0.05 * shown);
        p.translate(-box.center());
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, qRound(0.25 * 255)));
        p.drawEllipse(box);
        const bool pinned = m_shown.pinned;
        const QRectF glyph(box.center() - QPointF(5, 5), QSizeF(10, 10));
        MoreUI::SymbolIcons::paint(p, glyph, pinned ? QStringLiteral("star.fill") : QStringLiteral("star"),
            pinned ? MoreUI::SystemColors::yellow() : QColor(255, 255, 255, qRound(0.95 * 255)));
    };
    star->installEventFilter(this);
    m_star = star;
    connect(&m_starShown, &MoreUI::AnimatedValue::changed, m_star, qOverload<>(&QWidget::update));

    m_edit = new ControlButton(
        QStringLiteral("square.and.pencil"),
        [this] {
            if (m_actions.onEdit)
                m_actions.onEdit();
        },
        28, 24, 6, 13, false, false, false, this);
    m_play = new ControlButton(
        playSymbol(),
        [this] {
            // Whether the row is current is decided at the press, as in clicked(), so the button
            // needs no new action when the state changes. The first choice tests the same callback
            // that the second one calls, and an unset one is passed over.
            if (m_state.isCurrent ? bool(m_actions.onToggle) : bool(m_actions.onPlay))
                (m_state.isCurrent ? m_actions.onToggle : m_actions.onPlay)();
        },
        28, 24, 6, 13, false, false, false, this);
    setAccessibleName(m_shown.title);
    m_edit->setNaming(rowButtonNaming(m_shown.title));
    m_play->setNaming(rowButtonNaming(m_shown.title));
    // This comes last because refresh() touches the badge, the star and both buttons.
    refresh(false);
}

// The pause symbol needs both flags: a current row that is paused offers play, as does a row that
// isn't current.
QString PlaylistRow::playSymbol() const
{
    return m_state.isCurrent && m_state.isPlaying ? QStringLiteral("pause.fill")
                                                  : QStringLiteral("play.fill");
}

bool PlaylistRow::isStarShown() const
{
    return m_shown.pinned || m_hoveringThumb;
}

void PlaylistRow::setStream(Vodoziriru::Flow::Binding<Stream> stream)
{
    // The new binding is taken even if the stream is unchanged, since later reads and writes go
    // through it. The comparison after it only spares the thumbnail, the names and the layout.
    m_stream = std::move(stream);
    const Stream shown = m_stream.get();
    if (shown == m_shown)
        return;
    m_shown = shown;
    m_thumb->setVideoId(m_shown.videoId);
    MoreUI::setAccessibleNameIfNew(*this, m_shown.title);
    m_edit->setNaming(rowButtonNaming(m_shown.title));
    m_play->setNaming(rowButtonNaming(m_shown.title));
    refresh(false);
}

// A change of isCurrent switches the play symbol at once, without the morph, and keeps the morph
// off for morphPause. If a row becomes current at 0 ms, a pause at 200 ms still swaps the symbol
// directly, while one at 400 ms morphs. Rows that aren't current never morph.
void PlaylistRow::setState(State state)
{
    const bool currentChanged = state.isCurrent != m_state.isCurrent;
    m_state = std::move(state);
    if (currentChanged) {
        m_suppressMorph = true;
        // Finished entries are cleared on the next change and not in their own callback, where
        // erasing one would destroy the ticket whose function is still running. The shared flag
        // tells which ones are finished.
        std::erase_if(m_morphResets, [](const MorphReset &reset) { return *reset.done; });
        // The row may be deleted before the pause ends, so the callback holds a guarded pointer.
        QPointer<PlaylistRow> self(this);
        auto done = std::make_shared<bool>(false);
        m_morphResets.push_back({ done, m_clock->after(morphPause, [self, done] {
                                     *done = true;
                                     if (self)
                                         self->m_suppressMorph = false;
                                 }) });
    }
    refresh(m_state.isCurrent && !m_suppressMorph);
}

// Brings all children into line with m_shown, m_state and the hover flags. It can be called as
// often as needed, since it sets states rather than toggling them.
void PlaylistRow::refresh(bool animatePlay)
{
    m_play->setSystemName(playSymbol(), animatePlay);
    m_edit->setVisible(m_state.editingEnabled);
    m_badge->setVisible(m_state.editingEnabled);
    m_badge->setCursor(m_state.disableDelete ? Qt::ArrowCursor : Qt::PointingHandCursor);
    const double starTarget = isStarShown() ? 1 : 0;
    // The comparison is with the animation's target and not its current value, so a refresh in the
    // middle of a fade doesn't start it again.
    if (m_starShown.target() != starTarget)
        m_starShown.animateTo(starTarget, MoreUI::Animation::easeInOut(0.15));
    // A star that isn't shown is only painted with opacity 0 and still lies over the thumbnail's
    // corner. Without this it would catch clicks there and toggle the favourite.
    m_star->setAttribute(Qt::WA_TransparentForMouseEvents, !isStarShown());
    layoutChildren();
    m_badge->update();
    m_star->update();
    update();
}

void PlaylistRow::toggleFavorite()
{
    // The stream is read afresh and not taken from m_shown, so the write doesn't put back older
    // values of its other fields.
    Stream changed = m_stream.get();
    changed.pinned = !changed.pinned;
    m_stream.set(changed);
    // Reading back shows what was really stored. The binding PlaylistView supplies ignores a write
    // for a stream that has left the list.
    m_shown = m_stream.get();
    refresh(false);
    // The callback comes last, with the row already consistent, because the owner may rebuild its
    // rows in it and hide this one, for example under the favourites filter.
    if (m_actions.onAfterChange)
        m_actions.onAfterChange();
}

void PlaylistRow::layoutChildren()
{
    // In a row 44 high the thumbnail stands at (6, 6) and ends at x = 62. The badge widget goes to
    // (1, 1) and its circle starts at x = 2, 4 pixels outside the thumbnail. The star widget goes
    // to (49, 1), and its circle spans 50 to 66, again 4 pixels out. The extra 1 in each line is
    // the widgets' own margin, and right() + 1 is needed because QRect::right() lies one pixel
    // inside the edge.
    const int top = (height() - thumbSize.height()) / 2;
    m_thumb->move(rowPadding, top);
    const QRect thumb = m_thumb->geometry();
    m_badge->move(thumb.left() - 4 - 1, thumb.top() - 4 - 1);
    m_star->move(thumb.right() + 1 - starDiameter + 4 - 1, thumb.top() - 4 - 1);
    m_star->raise();
    m_badge->raise();
    // Buttons are placed from the right edge inward. The edit button gets its place even while
    // hidden, so showing it moves nothing else.
    int right = width() - rowPadding;
    m_play->move(right - m_play->width(), (height() - m_play->height()) / 2);
    right -= m_play->width() + rowSpacing;
    m_edit->move(right - m_edit->width(), (height() - m_edit->height()) / 2);
}

void PlaylistRow::resizeEvent(QResizeEvent *)
{
    layoutChildren();
}

void PlaylistRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const FormStyle style = FormStyle::from(palette());
    QPainterPath shape;
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    shape.addRoundedRect(box, 8, 8);
    if (m_state.isCurrent) {
        QPainterPath shadow;
        shadow.addRoundedRect(box.translated(0, 2), 8, 8);
        p.strokePath(shadow, QPen(QColor(0, 0, 0, qRound(0.12 * 255)), 3));
        p.fillPath(shape, style.surface(0.12));
        p.strokePath(shape, QPen(style.surface(0.35), 1));
    } else if (m_hoveringRow) {
        QColor hover
            = MoreUI::SystemColors::quaternaryLabel(MoreUI::colorScheme(this) == MoreUI::ColorScheme::dark);
        hover.setAlphaF(hover.alphaF() * 0.28);
        p.fillPath(shape, hover);
        p.strokePath(shape, QPen(style.surface(0.10), 1));
    }

    const int textLeft = rowPadding + thumbSize.width() + rowSpacing;
    // The text ends before the leftmost visible button, whose position layoutChildren() has set.
    // With that button at x = 280 the text starts at 72 and gets 280 - 10 - 8 - 10 - 72 = 180
    // pixels. In a row too narrow for any text the width stops at 0 instead of going negative.
    const int buttonsLeft = (m_state.editingEnabled ? m_edit->x() : m_play->x());
    const int textWidth = std::max(0, buttonsLeft - rowSpacing - 8 - rowSpacing - textLeft);
    const QFont titleFont = FormStyle::font(13);
    const QFont subtitleFont = FormStyle::font(11);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics subtitleMetrics(subtitleFont);
    // Both lines are centred as one block with 2 pixels between them, so larger font metrics
    // spread evenly up and down.
    const int blockHeight = titleMetrics.height() + 2 + subtitleMetrics.height();
    const int top = (height() - blockHeight) / 2;
    p.setFont(titleFont);
    p.setPen(style.text);
    p.drawText(QRect(textLeft, top, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
        titleMetrics.elidedText(m_shown.title, Qt::ElideRight, textWidth));
    p.setFont(subtitleFont);
    p.setPen(style.secondaryText);
    p.drawText(QRect(textLeft, top + titleMetrics.height() + 2, textWidth, subtitleMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        subtitleMetrics.elidedText(m_state.subtitle, Qt::ElideRight, textWidth));
}

// Asks where the pointer really is, because a Leave from the thumbnail may just mean that it moved
// onto the star lying over it. The star counts only while shown, so its part outside the thumbnail
// can't bring it up by itself.
void PlaylistRow::updateThumbHover()
{
    const QPoint cursor = mapFromGlobal(QCursor::pos());
    const bool over
        = m_thumb->geometry().contains(cursor) || (isStarShown() && m_star->geometry().contains(cursor));
    if (over == m_hoveringThumb)
        return;
    m_hoveringThumb = over;
    refresh(false);
}

bool PlaylistRow::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_thumb || watched == m_star)
        && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        // Entering the thumbnail settles the matter without a look at the cursor. The other cases
        // need the position, and the event is passed on either way.
        if (event->type() == QEvent::Enter && watched == m_thumb && !m_hoveringThumb) {
            m_hoveringThumb = true;
            refresh(false);
        } else {
            updateThumbHover();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PlaylistRow::enterEvent(QEnterEvent *)
{
    m_hoveringRow = true;
    update();
}

void PlaylistRow::leaveEvent(QEvent *)
{
    m_hoveringRow = false;
    // Leaving the row ends the thumbnail's hover as well, so the star can't stay behind if the
    // pointer goes out over it.
    if (m_hoveringThumb) {
        m_hoveringThumb = false;
        refresh(false);
    }
    update();
}

void PlaylistRow::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press brings the matching release to the row. Any other button clears the
    // flag, so a click needs the left button at both ends.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void PlaylistRow::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click
        = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // The flag is cleared before the action runs, which may show a dialog or rebuild the list.
    m_pressed = false;
    if (click)
        clicked();
}

void PlaylistRow::clicked()
{
    const auto &action = m_state.isCurrent ? m_actions.onToggle : m_actions.onPlay;
    if (action)
        action();
}

QMenu *PlaylistRow::makeMenu()
{
    // A row has one menu at a time. The pointer is guarded, so after a menu has closed and deleted
    // itself it is null and the delete does nothing.
    delete m_menu;
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The label follows the favourite flag at the moment the menu is made, which is why a new menu
    // is built for each opening.
    menu->addAction(MoreUI::localized(m_shown.pinned ? QStringLiteral("Remove from Favorites")
                                                     : QStringLiteral("Add to Favorites")),
        this, [this] { toggleFavorite(); });
    menu->addAction(MoreUI::localized(QStringLiteral("Edit…")), this, [this] {
        if (m_actions.onEdit)
            m_actions.onEdit();
    });
    menu->addAction(MoreUI::localized(QStringLiteral("Open in Browser")), this, [this] {
        if (m_actions.onOpen)
            m_actions.onOpen();
    });
    menu->addSeparator();
    QAction *remove = menu->addAction(MoreUI::localized(QStringLiteral("Delete")), this, [this] {
        // Checked again when chosen, since the state can change while the menu is open.
        if (!m_state.disableDelete && m_actions.onDelete)
            m_actions.onDelete();
    });
    remove->setEnabled(!m_state.disableDelete);
    MoreUI::DestructiveMenuStyle::markDestructive(*menu, *remove);
    m_menu = menu;
    return menu;
}

void PlaylistRow::contextMenuEvent(QContextMenuEvent *event)
{
    // By keys the event comes from the row's focused button, inside the row.
    MoreUI::popupMenu(*makeMenu(), event->globalPos(), MoreUI::menuOpening(*event));
}

} // namespace LoFiPlayerKit
