/*
 * Builds the playlist panel and keeps its rows in step with the stream list. rebuildRows() filters
 * the list, reuses rows by stream id, makes or removes the rest and hands placement to
 * layoutRows(), which keeps one animated top per row. PlaylistEditing holds the edit, add and undo
 * state, and its stateChanged signal updates the header, the forms, the toast and the rows.
 * eventFilter() paints the small helper widgets, handles the filter chip and the clear button, and
 * runs row dragging, whose state sits in m_dragging and m_dropTargetId.
 */
#include "LoFiPlayerKit/Playlist/PlaylistView.h"

#include "LoFiPlayerKit/AddStreamForm.h"
#include "LoFiPlayerKit/EditStreamForm.h"
#include "LoFiPlayerKit/FormStyle.h"
#include "LoFiPlayerKit/Page/ControlButton.h"
#include "LoFiPlayerKit/Playlist/PlaylistRow.h"
#include "LoFiPlayerKit/ThumbCache.h"
#include "MoreUI/Backgrounds/Material.h"
#include "MoreUI/Helpers/NameToolTip.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/ColorScheme.h"
#include "MoreUI/Painting/SymbolIcons.h"
#include "MoreUI/Painting/SystemColors.h"

#include <QApplication>
#include <QDrag>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace LoFiPlayerKit {

namespace {

// The favourites filter: painted and clicked through the view's event filter;
// a button so that assistive technologies and keys can switch it.
class FilterChip final : public QAbstractButton
{
public:
    using QAbstractButton::QAbstractButton;

protected:
    // Left empty on purpose: the view's filter paints first and lets the event go on to here, so
    // anything drawn now would cover its picture.
    void paintEvent(QPaintEvent *) override { }
};

constexpr int columnPadding = 8;
constexpr int rowGap = 8;
constexpr int dropGap = 10;
constexpr int emptyMinimumHeight = 140;
constexpr int toastSlide = 24;

constexpr int appearOffset = 20;
// Shared by all views in the process, so the thumbnails are prefetched on the first show of the
// first view only.
bool thumbnailsPrefetched = false;

// One spring for slides, fades and ghosts keeps them in step when rows move, come and go together.
MoreUI::Animation rowSpring()
{
    return MoreUI::Animation::spring(0.32, 0.9, 0.15);
}

} // namespace

// A removed row's picture, fading out while it shrinks to 95 % about its
// centre; it deletes itself at the end and never takes the pointer.
class PlaylistRowGhost final : public QWidget
{
public:
    PlaylistRowGhost(QPixmap picture, QWidget *parent)
        : QWidget(parent)
        , m_picture(std::move(picture))
        , m_progress(0, this)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(&m_progress, &MoreUI::AnimatedValue::changed, this, [this] {
            // Deletion is deferred because this runs inside a signal of m_progress, a member that
            // an immediate delete would destroy while it is emitting.
            if (m_progress.value() >= 1.0)
                deleteLater();
            update();
        });
        m_progress.animateTo(1, rowSpring());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Clamped so that opacity and scale stay in range whatever the spring yields. At 0.5 the
        // picture is drawn with opacity 0.5 and scale 0.975.
        const double progress = std::clamp(m_progress.value(), 0.0, 1.0);
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setOpacity(1.0 - progress);
        const qreal scale = 1.0 - 0.05 * progress;
        p.translate(width() / 2.0, height() / 2.0);
        p.scale(scale, scale);
        p.translate(-width() / 2.0, -height() / 2.0);
        p.drawPixmap(rect(), m_picture);
    }

private:
    QPixmap m_picture;
    MoreUI::AnimatedValue m_progress;
};

namespace {

// Text carried by a row's drag. Drops on rows only ask whether there is text, and the stream being
// moved is taken from m_dragging.
QString dragText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

void paintCapsule(QPainter &p, const QRectF &box, const QColor &fill, const QColor &outline)
{
    QPainterPath capsule;
    // The inset keeps the one-pixel outline inside the box, and half the remaining height as
    // radius makes the ends round.
    const QRectF r = box.adjusted(0.5, 0.5, -0.5, -0.5);
    capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
    p.fillPath(capsule, fill);
    p.strokePath(capsule, QPen(outline, 1));
}

} // namespace

PlaylistView::PlaylistView(Vodoziriru::Flow::Binding<std::vector<Stream>> streams, Actions actions,
    std::shared_ptr<LoFiClock> clock, QWidget *parent)
    : QWidget(parent)
    , m_streams(std::move(streams))
    , m_actions(std::move(actions))
    , m_clock(std::move(clock))
    , m_editing(new PlaylistEditing(m_streams, m_clock, this))
    , m_filter(PlaylistListing::storedFilter())
    , m_toastShown(0, this)
{
    setFixedSize(panelSize);
    m_editing->onAfterChange = [this] { afterChange(); };
    m_editing->onDeleteCurrent = [this](const std::optional<Stream> &next) {
        if (m_actions.onDeleteCurrent)
            m_actions.onDeleteCurrent(next);
    };
    // Any change of the editing state refreshes everything that depends on it. The rows come last,
    // and they are reused, so this doesn't lose their hover or scroll position.
    connect(m_editing, &PlaylistEditing::stateChanged, this, [this] {
        refreshChrome();
        refreshForms();
        refreshToast();
        rebuildRows();
    });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(8);
    buildHeader();
    column->addWidget(m_header);

    m_addForm = new AddStreamForm(m_streams, m_clock, this);
    column->addWidget(m_addForm);
    // The form reports when it opens or closes, and refreshForms() hands the resulting state back
    // to it, so the plus button and the form agree whichever of them was used.
    connect(m_addForm, &AddStreamForm::presentedChanged, m_editing, &PlaylistEditing::setShowAdd);
    connect(m_addForm, &AddStreamForm::afterChange, this, [this] { afterChange(); });

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The rows' buttons are the stops Tab makes in the list, not the list itself.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->viewport()->installEventFilter(this);
    m_column = new QWidget;
    m_column->installEventFilter(this);
    // setWidget() turns on the background filling of the widget it is given, so it has to be
    // turned off after this call and not before.
    m_scroll->setWidget(m_column);
    m_column->setAutoFillBackground(false); // the panel shows through
    m_scroll->setAutoFillBackground(false);
    column->addWidget(m_scroll, 1);

    // A child of the column and not a layout item: layoutRows() gives it its size, and it is
    // visible only while no row is.
    m_empty = new QWidget(m_column);
    m_empty->installEventFilter(this);

    m_toast = new QWidget(this);
    auto *toastRow = new QHBoxLayout(m_toast);
    // The left margin leaves room for the trash symbol that eventFilter() paints: 12 before it, 12
    // for it and 8 after it.
    toastRow->setContentsMargins(12 + 20, 8, 12, 8);
    toastRow->setSpacing(12);
    m_toastText = new QLabel(m_toast);
    m_toastText->setTextFormat(Qt::PlainText);
    m_toastText->setFont(FormStyle::font(12));
    // With its width ignored, a long title can't widen the toast. placeToast() shortens the text
    // to the width the label gets.
    m_toastText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    toastRow->addWidget(m_toastText, 1);
    m_undo = new QPushButton(MoreUI::localized(QStringLiteral("Undo")), m_toast);
    m_undo->setDefault(true);
    m_undo->setFont(FormStyle::font(11));
    connect(m_undo, &QPushButton::clicked, m_editing, &PlaylistEditing::undoDelete);
    toastRow->addWidget(m_undo);
    m_toast->installEventFilter(this);
    m_toast->setGraphicsEffect(m_toastOpacity = new QGraphicsOpacityEffect(m_toast));
    m_toast->hide();
    connect(&m_toastShown, &MoreUI::AnimatedValue::changed, this, [this] { placeToast(); });

    // A row reached by keys comes into view: Shift+Tab from the search field
    // reaches the last one.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (!now || !m_column->isAncestorOf(now))
            return;
        // The focus is usually on a button inside the row, so the search goes up through the
        // parents. It ends at m_column at the latest, which the test above has shown to be an
        // ancestor.
        for (QWidget *w = now; w != m_column; w = w->parentWidget()) {
            if (auto *row = qobject_cast<PlaylistRow *>(w)) {
                m_scroll->ensureWidgetVisible(row, 0, columnPadding);
                return;
            }
        }
    });

    refreshChrome();
    rebuildRows();
}

void PlaylistView::buildHeader()
{
    m_header = new QWidget(this);
    auto *row = new QHBoxLayout(m_header);
    row->setContentsMargins(13, 0, 13, 0);
    row->setSpacing(6);

    m_searchCapsule = new QWidget(m_header);
    m_searchCapsule->setMaximumWidth(220);
    m_searchCapsule->setToolTip(MoreUI::localized(QStringLiteral("Search in titles and channels")));
    m_searchCapsule->installEventFilter(this);
    auto *capsule = new QHBoxLayout(m_searchCapsule);
    // The first margin is the space for the magnifier painted by eventFilter(): 10 before it, 11
    // for it and 6 after it. The two places have to change together.
    capsule->setContentsMargins(10 + 11 + 6, 4, 10, 4);
    capsule->setSpacing(6);
    m_search = new QLineEdit(m_searchCapsule);
    m_search->setFrame(false);
    m_search->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_search->setPlaceholderText(MoreUI::localized(QStringLiteral("Search")));
    m_search->setAccessibleName(m_search->placeholderText()); // the text it shows while empty
    // Qt would read the placeholder as the description too.
    m_search->setAccessibleDescription(m_searchCapsule->toolTip());
    m_search->setFont(FormStyle::font(13));
    m_search->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    capsule->addWidget(m_search, 1);
    m_clear = new QWidget(m_searchCapsule);
    m_clear->setFixedSize(14, 14);
    m_clear->setCursor(Qt::ArrowCursor);
    m_clear->installEventFilter(this);
    m_clear->hide();
    capsule->addWidget(m_clear);
    // Each edit of the text filters the list anew, and so does clearing it through m_clear.
    connect(m_search, &QLineEdit::textChanged, this, [this] {
        m_clear->setVisible(!m_search->text().isEmpty());
        rebuildRows();
    });
    row->addWidget(m_searchCapsule, 1);
    row->addStretch(0);

    m_favorites = new FilterChip(m_header);
    m_favorites->setCheckable(true);
    m_favorites->setText(MoreUI::localized(QStringLiteral("Favorites")));
    m_favorites->setCursor(Qt::ArrowCursor);
    m_favorites->installEventFilter(this);
    // Keys and assistive technologies switch it as a button (a toggle action emits no click).
    connect(m_favorites, &QAbstractButton::toggled, this, [this](bool on) {
        // The test stops a loop between button and filter. A key press checks the button while the
        // filter is still `all`, so they differ and the filter is toggled. A mouse click goes to
        // toggleFilter() first, whose setChecked() then arrives here with the filter already
        // matching, and nothing more happens.
        if (on != (m_filter == PlaylistFilter::favorites))
            toggleFilter();
    });
    row->addWidget(m_favorites);

    m_editButton = new ControlButton(
        QStringLiteral("slider.horizontal.3"), [this] { m_editing->toggleEditing(); }, 28, 24, 6, 12, false,
        false, false, m_header);
    row->addWidget(m_editButton);
    m_addButton = new ControlButton(
        QStringLiteral("plus"), [this] { m_editing->toggleAdd(); }, 28, 24, 6, 12, false, false, false,
        m_header);
    row->addWidget(m_addButton);
}

// Takes over what is playing and the channel names by video id. The names serve as subtitles and
// in the search, so a new set can change which rows are visible.
void PlaylistView::setPlayer(std::optional<QUuid> currentId, bool isPlaying, ChannelNames channelNames)
{
    m_currentId = std::move(currentId);
    m_isPlaying = isPlaying;
    m_channelNames = std::move(channelNames);
    // PlaylistEditing needs the current id to notice that the playing stream is being deleted, so
    // it is passed on before anything is rebuilt.
    m_editing->currentId = m_currentId;
    rebuildRows();
}

// For changes made to the list from outside. An edit form whose stream has gone is closed on the
// way.
void PlaylistView::refresh()
{
    refreshForms();
    rebuildRows();
}

void PlaylistView::toggleFilter()
{
    // Tells the next rebuildRows() to animate, which it would not do by itself because the list is
    // the same.
    m_filterSwitched = true;
    // m_filter has to change before refreshChrome() sets the button, or the toggled handler would
    // see a difference and switch the filter back.
    m_filter = m_filter == PlaylistFilter::favorites ? PlaylistFilter::all : PlaylistFilter::favorites;
    PlaylistListing::storeFilter(m_filter);
    refreshChrome();
    rebuildRows();
    emit filterToggled();
}

std::vector<Stream> PlaylistView::visibleStreams() const
{
    return PlaylistListing::visible(m_streams.get(), m_filter, m_search->text(), m_channelNames);
}

EditStreamForm *PlaylistView::editForm() const
{
    return m_editForm;
}

PlaylistRow *PlaylistView::row(const QUuid &id) const
{
    const auto found = m_rows.find(id);
    // Null for a stream that has no row, for example one hidden by the filter, and for a row
    // already deleted.
    return found == m_rows.end() ? nullptr : found->second.data();
}

QString PlaylistView::emptySymbol() const
{
    // A search takes precedence over the filter in the choice of symbol, as it does in
    // emptyText(). Text of blanks alone doesn't count as a search.
    if (!m_search->text().trimmed().isEmpty())
        return QStringLiteral("magnifyingglass");
    return m_filter == PlaylistFilter::favorites ? QStringLiteral("star") : QStringLiteral("music.note.list");
}

QString PlaylistView::emptyText() const
{
    if (!m_search->text().trimmed().isEmpty())
        return MoreUI::localized(QStringLiteral("No results"));
    return MoreUI::localized(m_filter == PlaylistFilter::favorites ? QStringLiteral("No favorites yet")
                                                                   : QStringLiteral("No streams yet"));
}

void PlaylistView::afterChange()
{
    // The owner is told before the rows are rebuilt, so whatever it changes in answer is already
    // in the list that rebuildRows() reads.
    if (m_actions.onAfterChange)
        m_actions.onAfterChange();
    rebuildRows();
}

// Lets a row read and write its own stream inside the list. The stream is looked up by id at each
// use, because positions shift when rows are moved or deleted.
Vodoziriru::Flow::Binding<Stream> PlaylistView::rowBinding(const Stream &stream)
{
    const QUuid id = stream.id;
    return {
        [this, id, stream] {
            const std::vector<Stream> list = m_streams.get();
            const auto found
                = std::find_if(list.begin(), list.end(), [&](const Stream &s) { return s.id == id; });
            // Once the stream has left the list, the row still gets the copy from the time the
            // binding was made, so it can go on painting until it is removed.
            return found == list.end() ? stream : *found;
        },
        [this, id](const Stream &changed) {
            std::vector<Stream> list = m_streams.get();
            const auto found
                = std::find_if(list.begin(), list.end(), [&](const Stream &s) { return s.id == id; });
            // A write for a stream that has left the list is dropped and doesn't add it again.
            if (found == list.end())
                return;
            *found = changed;
            m_streams.set(list);
        },
    };
}

RowDropDelegate PlaylistView::delegateFor(const Stream &stream)
{
    // A new delegate is made for each drag event. That works because it keeps nothing of its own
    // between events: the dragged stream and the target are read and written in the view's
    // members.
    return RowDropDelegate {
        stream,
        m_streams,
        { [this] { return m_dragging; }, [this](const std::optional<Stream> &s) { m_dragging = s; } },
        { [this] { return m_dropTargetId; },
            [this](const std::optional<QUuid> &id) { m_dropTargetId = id; } },
        [this] { afterChange(); },
    };
}

void PlaylistView::rebuildRows()
{
    const std::vector<Stream> list = m_streams.get();
    const std::vector<Stream> shown
        = PlaylistListing::visible(list, m_filter, m_search->text(), m_channelNames);
    // The whole list counts and not what the filter shows: of two streams with one visible, that
    // one can be deleted, while the last stream of the list can't.
    const bool disableDelete = list.size() < 2;
    // A changed list (or a switched filter) moves the rows that stay to their
    // new places, fades new ones in from above and removed ones out.
    const bool listChanged = list != m_lastStreams;
    // The first filling, with m_lastStreams still empty, puts the rows straight in place. Typing
    // in the search field changes neither the list nor the filter, so its results also appear
    // without movement.
    const bool animated = (listChanged && !m_lastStreams.empty()) || std::exchange(m_filterSwitched, false);
    m_lastStreams = list;
    std::map<QUuid, QPointer<PlaylistRow>> kept;
    m_shownOrder.clear();
    for (const Stream &stream : shown) {
        const bool isCurrent = m_currentId == stream.id;
        const auto subtitle = m_channelNames.find(stream.videoId);
        // Only the current row is ever marked as playing. A stream without a known channel name
        // gets a fixed subtitle.
        PlaylistRow::State state { isCurrent, isCurrent && m_isPlaying, m_editing->editing(),
            subtitle == m_channelNames.end() ? QStringLiteral("YouTube") : subtitle->second, disableDelete };
        // The callbacks carry a copy of the stream as it is now, which is why rows that stay are
        // given new ones on each rebuild. The address to open is made at the click, and nothing is
        // opened if there is none.
        PlaylistRow::Actions actions {
            [this, stream] {
                if (m_actions.onPlay)
                    m_actions.onPlay(stream);
            },
            [this] {
                if (m_actions.onToggle)
                    m_actions.onToggle();
            },
            [this, stream] {
                if (const auto url = watchURL(stream.videoId); url && m_actions.onOpen)
                    m_actions.onOpen(*url);
            },
            [this, stream] { m_editing->deleteStream(stream); },
            [this] { afterChange(); },
            [this, id = stream.id] { m_editing->beginEdit(id); },
        };
        QPointer<PlaylistRow> row;
        // Reusing a row keeps its thumbnail, hover and keyboard focus. Its callbacks and binding
        // are replaced before the state.
        if (const auto found = m_rows.find(stream.id); found != m_rows.end() && found->second) {
            row = found->second;
            row->setActions(std::move(actions));
            row->setStream(rowBinding(stream));
            row->setState(std::move(state));
            // Rows taken over leave m_rows, so what is left there after the loop is exactly what
            // has to be removed.
            m_rows.erase(found);
        } else {
            row = new PlaylistRow(
                rowBinding(stream), std::move(state), std::move(actions), m_clock, m_column);
            // Rows are drop targets as well as drag sources, and both are handled in
            // eventFilter(), so a row without the filter could not be moved.
            row->setAcceptDrops(true);
            row->installEventFilter(this);
            row->show();
            if (animated)
                fadeIn(row, stream.id);
        }
        // A widget has one graphics effect at a time, used here for dimming and by fadeIn() for
        // appearing. The object name tells them apart, so a row that is merely not being dragged
        // keeps a fade in progress.
        auto *effect = qobject_cast<QGraphicsOpacityEffect *>(row->graphicsEffect());
        auto *dim = effect && effect->objectName() == u"dim" ? effect : nullptr;
        const bool dragged = m_dragging && m_dragging->id == stream.id;
        if (dragged && !dim) {
            dim = new QGraphicsOpacityEffect(row);
            dim->setObjectName(QStringLiteral("dim"));
            dim->setOpacity(0.45);
            // Setting the dimming deletes an effect that was there before. A fade still running
            // notices this and stops touching the row.
            row->setGraphicsEffect(dim);
        } else if (!dragged && dim) {
            row->setGraphicsEffect(nullptr);
        }
        kept[stream.id] = row;
        m_shownOrder.push_back(stream.id);
    }
    // Rows may be removed from inside their own click: they go on the next turn.
    for (auto &[id, row] : m_rows) {
        if (!row)
            continue;
        // The ghost needs a picture of the row at its old place, so it is made before the row is
        // hidden.
        if (animated && row->isVisible())
            fadeOut(row);
        row->hide();
        row->deleteLater();
    }
    m_rows = std::move(kept);
    // Tops and fades of removed rows go too, tested against the new m_rows, so it has to be in
    // place by now. If such a stream comes back later it has no remembered top and counts as new.
    std::erase_if(m_rowTops, [this](const auto &entry) { return !m_rows.contains(entry.first); });
    std::erase_if(m_rowFades, [this](const auto &entry) { return !m_rows.contains(entry.first); });
    m_empty->setVisible(shown.empty());
    layoutRows(animated);
}

// Raises the row's opacity from 0 to 1 and then takes the effect off. The entry it leaves in
// m_rowFades also tells layoutRows() that the row is new and should slide in, so it has to be
// called before the layout.
void PlaylistView::fadeIn(PlaylistRow *row, const QUuid &id)
{
    auto *effect = new QGraphicsOpacityEffect(row);
    effect->setOpacity(0);
    row->setGraphicsEffect(effect);
    auto fade = std::make_unique<MoreUI::AnimatedValue>(0, this);
    // The effect and the row can both go before the animation ends, so the callback holds guarded
    // pointers to them. The plain pointer to the value is enough, since the connection ends with
    // its sender.
    QPointer<QGraphicsOpacityEffect> shownEffect(effect);
    QPointer<PlaylistRow> shownRow(row);
    MoreUI::AnimatedValue *value = fade.get();
    connect(value, &MoreUI::AnimatedValue::changed, this, [value, shownEffect, shownRow] {
        // Stops when the row carries another effect by now, such as the dimming of a drag, which
        // must not be removed here.
        if (!shownEffect || !shownRow || shownRow->graphicsEffect() != shownEffect)
            return;
        if (value->value() >= 1.0)
            shownRow->setGraphicsEffect(nullptr);
        else
            shownEffect->setOpacity(value->value());
    });
    fade->animateTo(1, rowSpring());
    m_rowFades[id] = std::move(fade);
}

void PlaylistView::fadeOut(PlaylistRow *row)
{
    // A picture of the row stands in its place while it fades and shrinks.
    auto *ghost = new PlaylistRowGhost(row->grab(), m_column);
    ghost->setGeometry(row->geometry());
    ghost->show();
    ghost->raise();
}

// Stacks the rows in m_shownOrder from top to bottom. Tops are 8, 60 and 112 for three rows of 44
// with gaps of 8, and the column becomes 164 high. While a row is dragged over the second one,
// dropGap moves that and the following rows down to 70 and 122.
void PlaylistView::layoutRows(bool animated)
{
    const int width = m_scroll->viewport()->width();
    if (m_shownOrder.empty()) {
        m_column->setMinimumHeight(emptyMinimumHeight);
        // The placeholder fills the visible area so that its text is centred there, but is never
        // lower than the minimum.
        m_empty->setGeometry(0, 0, width, std::max(emptyMinimumHeight, m_scroll->viewport()->height()));
        m_column->update();
        return;
    }
    int y = columnPadding;
    for (const QUuid &id : m_shownOrder) {
        PlaylistRow *row = m_rows[id];
        if (m_dragging && m_dropTargetId == id)
            y += dropGap;
        std::unique_ptr<MoreUI::AnimatedValue> &top = m_rowTops[id];
        // A row without a top is placed for the first time. A new one from fadeIn() starts 20
        // pixels above its place and slides down, and others start where they belong.
        if (!top) {
            const bool appearing = m_rowFades.contains(id);
            top = std::make_unique<MoreUI::AnimatedValue>(appearing ? y - appearOffset : y, this);
            if (appearing)
                top->animateTo(y, rowSpring());
            // The row is looked up by id at each step and not captured, because a rebuild may have
            // removed or replaced it since.
            connect(top.get(), &MoreUI::AnimatedValue::changed, this, [this, id] {
                const auto found = m_rows.find(id);
                const auto shownTop = m_rowTops.find(id);
                if (found != m_rows.end() && found->second && shownTop != m_rowTops.end())
                    found->second->move(columnPadding, qRound(shownTop->second->value()));
                m_column->update();
            });
        } else if (animated && top->target() != y) {
            top->animateTo(y, rowSpring());
        } else if (!animated && top->target() != y) {
            top->setValue(y);
        }
        // Uses the animated value and not y, so a sliding row stays where it is now and only its
        // width follows at once.
        row->setGeometry(
            columnPadding, qRound(top->value()), width - 2 * columnPadding, PlaylistRow::rowHeight);
        y += PlaylistRow::rowHeight + rowGap;
    }
    // The last gap is taken off again and the bottom padding added. This height is what makes the
    // scroll area scroll.
    m_column->setMinimumHeight(y - rowGap + columnPadding);
    m_column->update();
}

void PlaylistView::refreshChrome()
{
    const bool favorites = m_filter == PlaylistFilter::favorites;
    m_favorites->setChecked(favorites);
    m_favorites->setToolTip(MoreUI::localized(
        favorites ? QStringLiteral("Showing Favorites") : QStringLiteral("Show Favorites")));
    const QFontMetrics chipMetrics(FormStyle::font(12));
    // The chip's width is made of the parts eventFilter() paints: 10 before the star, 11 for it, 6
    // after it, then the text and 10 at the end.
    m_favorites->setFixedSize(
        10 + 11 + 6 + chipMetrics.horizontalAdvance(MoreUI::localized(QStringLiteral("Favorites"))) + 10,
        chipMetrics.height() + 8);
    m_favorites->update();
    const bool editing = m_editing->editing();
    m_editButton->setSystemName(
        editing ? QStringLiteral("checkmark") : QStringLiteral("slider.horizontal.3"));
    MoreUI::setNameWithToolTip(
        *m_editButton, MoreUI::localized(editing ? QStringLiteral("Done") : QStringLiteral("Edit")));
    m_addButton->setSystemName(m_editing->showAdd() ? QStringLiteral("xmark") : QStringLiteral("plus"));
    // The height follows the search field's own hint, with at least 18 for the field and 4 above
    // and below it.
    m_searchCapsule->setFixedHeight(std::max(m_search->sizeHint().height(), 18) + 8);
}

void PlaylistView::refreshForms()
{
    m_addForm->setPresented(m_editing->showAdd());
    const std::optional<QUuid> &id = m_editing->editingStreamId();
    const std::vector<Stream> list = m_streams.get();
    // The edited stream may have been deleted meanwhile. Then nothing is found, `wanted` stays
    // empty and the form is closed below.
    const auto found = id
        ? std::find_if(list.begin(), list.end(), [&](const Stream &s) { return s.id == *id; })
        : list.end();
    const std::optional<QUuid> wanted = found == list.end() ? std::nullopt : id;
    // This runs on every change of the editing state, so a form that already shows the right
    // stream is kept. Making it anew would throw away what has been typed.
    if (wanted == m_editFormStreamId && (m_editForm || !wanted))
        return;
    if (m_editForm) {
        m_editForm->hide();
        // The form's own signal can lead here, through endEdit() and stateChanged, so it may still
        // be on the call stack and is deleted later.
        m_editForm->deleteLater();
    }
    m_editFormStreamId = wanted;
    if (!wanted)
        return;
    const auto channel = m_channelNames.find(found->videoId);
    auto *form = new EditStreamForm(*found, list,
        channel == m_channelNames.end() ? std::nullopt : std::optional(channel->second), m_clock, this);
    // The id is copied for the callback, since `wanted` ends with this function and the form may
    // be saved long after.
    const QUuid editedId = *wanted;
    connect(form, &EditStreamForm::presentedChanged, this, [this](bool presented) {
        if (!presented)
            m_editing->endEdit();
    });
    connect(
        form, &EditStreamForm::saved, this, [this, editedId](const QString &videoId, const QString &title) {
            m_editing->saveEdit(editedId, videoId, title);
        });
    // Index 2 puts the form after the header (0) and the add form (1), above the list.
    static_cast<QVBoxLayout *>(layout())->insertWidget(2, form);
    m_editForm = form;
    form->show();
}

void PlaylistView::refreshToast()
{
    m_toastFullText = MoreUI::localized(QStringLiteral("Deleted \"%@\""), m_editing->lastDeletedTitle());
    const bool shown = m_editing->showUndo();
    // While it fades out it takes no clicks.
    m_toast->setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    // Compared with the target, so a refresh during the fade lets it run on.
    if (m_toastShown.target() != (shown ? 1.0 : 0.0))
        m_toastShown.animateTo(shown ? 1.0 : 0.0, MoreUI::Animation::easeInOut(0.2));
    placeToast();
}

// Sets place, opacity, text and visibility from the animation's value. It runs at each step of the
// fade, on a resize and when the editing state changes.
void PlaylistView::placeToast()
{
    if (!m_toast)
        return;
    const double shown = m_toastShown.value();
    const int height = std::max(m_toast->sizeHint().height(), 36);
    // The toast rises as it appears: 24 pixels low at 0, 12 at 0.5, and at 1 it stands 10 above
    // the bottom edge.
    const int slide = qRound((1.0 - shown) * toastSlide);
    m_toast->setGeometry(12, this->height() - 10 - height + slide, width() - 24, height);
    m_toastOpacity->setOpacity(shown);
    // The layout is applied now, because the label's width below would otherwise still be that of
    // the old geometry.
    m_toast->layout()->activate();
    const QString elided
        = m_toastText->fontMetrics().elidedText(m_toastFullText, Qt::ElideRight, m_toastText->width());
    if (elided != m_toastText->text())
        m_toastText->setText(elided);
    // The target counts as well as the value, since at the start of a fade in the value is still
    // 0. On the way out the toast stays until the value reaches 0.
    const bool visible = shown > 0.0 || m_toastShown.target() > 0.0;
    if (visible != m_toast->isVisible())
        m_toast->setVisible(visible);
    if (visible)
        m_toast->raise();
}

void PlaylistView::resizeEvent(QResizeEvent *)
{
    placeToast();
    layoutRows();
}

void PlaylistView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Done at the first show and not on construction, so a panel that is never opened loads
    // nothing.
    if (!thumbnailsPrefetched) {
        thumbnailsPrefetched = true;
        QStringList ids;
        for (const Stream &stream : m_streams.get())
            ids << stream.videoId;
        ThumbCache::shared().prefetch(ids);
    }
    // The view may be gone when the delay ends, hence the guarded pointer.
    QPointer<PlaylistView> self(this);
    m_focusTicket = m_clock->after(focusDelay, [self] {
        if (self)
            self->m_search->setFocus(Qt::OtherFocusReason);
    });
    // Scrolling waits for the next turn of the event loop, when this show has been dealt with.
    QTimer::singleShot(0, this, [this] { scrollToCurrent(); });
}

void PlaylistView::scrollToCurrent()
{
    // The null id only gives find() something to look for when nothing is playing, and the next
    // test handles that case. A current row in first place also needs no scrolling.
    const auto current = std::find(m_shownOrder.begin(), m_shownOrder.end(), m_currentId.value_or(QUuid()));
    if (!m_currentId || current == m_shownOrder.end() || current == m_shownOrder.begin())
        return;
    // The positions read below have to be up to date for the present width and order.
    layoutRows();
    // A current row in sight with the list at its top leaves the list there,
    // the first streams with it; one further down comes second from the top.
    PlaylistRow *currentRow = m_rows[*current];
    if (currentRow && currentRow->geometry().bottom() < m_scroll->viewport()->height()) {
        m_scroll->verticalScrollBar()->setValue(0);
        return;
    }
    // With the seventh row current its top is 320, so in a view 300 high the list scrolls to the
    // sixth row at 268, and the current one comes right below it.
    if (PlaylistRow *above = m_rows[*(current - 1)])
        m_scroll->verticalScrollBar()->setValue(above->y());
}

void PlaylistView::dragRow(PlaylistRow *row)
{
    // Taken as a copy, because the rebuild that follows gives the row a new binding and state.
    const Stream stream = row->shownStream();
    m_dragging = stream;
    // With m_dragging set, this rebuild dims the row that is being moved.
    rebuildRows();
    auto *drag = new QDrag(row);
    auto *data = new QMimeData;
    data->setText(dragText(stream.id));
    drag->setMimeData(data);
    drag->setPixmap(row->grab());
    // The picture hangs from the point where the row was pressed, so it doesn't jump under the
    // pointer.
    drag->setHotSpot(m_pressPos);
    // Sent before exec(), which doesn't return until the drag has ended.
    emit dragAboutToStart(data->text());
    // exec() runs an event loop of its own, in which the view can be destroyed. After it no member
    // may be touched until this pointer has been checked.
    QPointer<PlaylistView> self(this);
    drag->exec(Qt::MoveAction);
    if (!self)
        return;
    // A drag that ended outside every row leaves nothing marked behind.
    m_dragging.reset();
    m_dropTargetId.reset();
    rebuildRows();
}

// Returns true for events dealt with here and false for those the widget should still get. Presses
// and moves on a row go on to it, so its own click handling works as long as no drag begins.
bool PlaylistView::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *row = qobject_cast<PlaylistRow *>(watched)) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton) {
                m_pressedRow = row;
                m_pressPos = mouse->position().toPoint();
            }
            break;
        }
        case QEvent::MouseMove: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // A drag starts once the pointer has moved far enough from the press, counted as
            // horizontal plus vertical distance: with a limit of 10, a move of 6 right and 4 down
            // is enough.
            if (m_pressedRow == row && (mouse->buttons() & Qt::LeftButton)
                && (mouse->position().toPoint() - m_pressPos).manhattanLength()
                    >= QApplication::startDragDistance()) {
                // Cleared before the drag, so that one press can't start a second one.
                m_pressedRow.clear();
                dragRow(row);
                return true;
            }
            break;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (!drag->mimeData()->hasText())
                return false;
            drag->setDropAction(Qt::MoveAction);
            drag->accept();
            // Moves within the row have to be accepted each time, but the target changes only on
            // entering, so the delegate and the layout are left alone for them.
            if (event->type() == QEvent::DragEnter) {
                delegateFor(row->shownStream()).dropEntered();
                layoutRows();
            }
            return true;
        }
        case QEvent::DragLeave:
            delegateFor(row->shownStream()).dropExited();
            // Closes the gap that was opened for this target.
            layoutRows();
            return true;
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            const bool moved = delegateFor(row->shownStream()).performDrop();
            if (moved) {
                drop->setDropAction(Qt::MoveAction);
                drop->accept();
            } else {
                drop->ignore();
            }
            // Rebuilt whether or not something moved, so the new order, the gap and the dimming
            // all follow the state the drop has left.
            rebuildRows();
            return true;
        }
        default:
            break;
        }
        return false;
    }
    // The viewport also changes its width when the scroll bar comes or goes, without a resize of
    // the view. The scroll area is tested first because the header's widgets already send their
    // events here before it exists.
    if (m_scroll && watched == m_scroll->viewport() && event->type() == QEvent::Resize) {
        layoutRows();
        return false;
    }
    if (event->type() == QEvent::Paint) {
        const FormStyle style = FormStyle::from(palette());
        // The line marking the drop lies in the space that layoutRows() opens above the target:
        // for a target moved down to 70 it is drawn at 60, two pixels high.
        if (watched == m_column && m_dragging && m_dropTargetId) {
            if (PlaylistRow *target = row(*m_dropTargetId)) {
                QPainter p(m_column);
                QColor accent = palette().color(QPalette::Highlight);
                accent.setAlphaF(0.9);
                p.fillRect(QRect(target->x() + 2, target->y() - dropGap, target->width() - 4, 2), accent);
            }
        } else if (watched == m_empty) {
            QPainter p(m_empty);
            p.setRenderHint(QPainter::Antialiasing);
            const QFont font = FormStyle::font(12);
            const QFontMetrics metrics(font);
            // The symbol (22), a space (8) and the text are centred as one block, which puts the
            // text 30 below the block's top.
            const int block = 22 + 8 + metrics.height();
            const int top = (m_empty->height() - block) / 2;
            QColor symbol = style.text;
            symbol.setAlphaF(symbol.alphaF() * 0.5);
            MoreUI::SymbolIcons::paint(
                p, QRectF(m_empty->width() / 2.0 - 11, top, 22, 22), emptySymbol(), symbol);
            p.setFont(font);
            p.setPen(style.secondaryText);
            p.drawText(QRect(0, top + 30, m_empty->width(), metrics.height()),
                Qt::AlignHCenter | Qt::AlignVCenter, emptyText());
        } else if (watched == m_searchCapsule) {
            QPainter p(m_searchCapsule);
            p.setRenderHint(QPainter::Antialiasing);
            paintCapsule(p, m_searchCapsule->rect(), style.surface(0.07), style.surface(0.1));
            // 5.5 is half the symbol's size of 11, which centres it on the capsule's height.
            const qreal y = m_searchCapsule->height() / 2.0 - 5.5;
            MoreUI::SymbolIcons::paint(
                p, QRectF(10, y, 11, 11), QStringLiteral("magnifyingglass"), style.secondaryText);
        } else if (watched == m_clear) {
            QPainter p(m_clear);
            p.setRenderHint(QPainter::Antialiasing);
            MoreUI::SymbolIcons::paint(
                p, QRectF(1.5, 1.5, 11, 11), QStringLiteral("xmark.circle.fill"), style.secondaryText);
        } else if (watched == m_favorites) {
            const bool active = m_filter == PlaylistFilter::favorites;
            QPainter p(m_favorites);
            p.setRenderHint(QPainter::Antialiasing);
            QColor outline = MoreUI::SystemColors::yellow();
            outline.setAlphaF(0.7);
            paintCapsule(p, m_favorites->rect(), style.surface(active ? 0.14 : 0.07),
                active ? outline : style.surface(0.1));
            const qreal y = m_favorites->height() / 2.0 - 5.5;
            MoreUI::SymbolIcons::paint(p, QRectF(10, y, 11, 11), QStringLiteral("star.fill"),
                active ? MoreUI::SystemColors::yellow() : style.secondaryText);
            p.setFont(FormStyle::font(12));
            p.setPen(active ? style.text : style.secondaryText);
            // The text starts after the star, and 27 is the sum of the same three widths.
            p.drawText(QRect(10 + 11 + 6, 0, m_favorites->width() - 27, m_favorites->height()),
                Qt::AlignLeft | Qt::AlignVCenter, MoreUI::localized(QStringLiteral("Favorites")));
        } else if (watched == m_toast) {
            QPainter p(m_toast);
            p.setRenderHint(QPainter::Antialiasing);
            QColor fill = MoreUI::materialTint(MoreUI::Material::hudWindow, MoreUI::colorScheme(this));
            fill.setAlpha(245);
            paintCapsule(p, m_toast->rect(), fill, style.surface(0.15));
            QColor trash = style.text;
            trash.setAlphaF(0.85);
            MoreUI::SymbolIcons::paint(
                p, QRectF(12, m_toast->height() / 2.0 - 6, 12, 12), QStringLiteral("trash"), trash);
        }
        // The widgets go on to their own painting, which adds nothing over what was drawn here,
        // and the column's rows are painted on top as its children.
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease && (watched == m_clear || watched == m_favorites)) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        auto *widget = static_cast<QWidget *>(watched);
        // A release outside the widget cancels the click, as with an ordinary button.
        if (mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint())) {
            if (watched == m_clear)
                m_search->clear();
            else
                toggleFilter();
        }
        return true;
    }
    // The press is swallowed so that the chip, a checkable button, doesn't also handle it and
    // toggle itself beside the filter. Keys aren't caught here and still reach the button.
    if (event->type() == QEvent::MouseButtonPress && (watched == m_clear || watched == m_favorites))
        return true;
    return QWidget::eventFilter(watched, event);
}

} // namespace LoFiPlayerKit
