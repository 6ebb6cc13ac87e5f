/*
 * Turns a day's sessions and the model's filter into one of two displays, the scrolling list or a
 * note, with an average in the header. setDay() stores its input and calls refresh(), which
 * derives the rest: the rows go to the list, while the note key and the average stay here for
 * painting and accessibility to read. The list is hidden exactly while there is a note. The filter
 * menu writes to the model alone, and the view picks the options up on its next refresh().
 */
#include "Tavelune/StatsPanel/StatsLedgerView.h"

#include "Tavelune/MainWindow/FormatHelpers.h"
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Projects/ProjectsModel.h"
#include "Tavelune/StatsPanel/StatsCaption.h"
#include "Tavelune/StatsPanel/StatsElementKeys.h"
#include "Tavelune/StatsPanel/StatsLedgerList.h"
#include "Tavelune/StatsPanel/StatsPanelViewModel.h"

#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/AccessibilityFlags.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace Tavelune {

namespace {

// Serves both the menu entries and the spoken filter value, so the two use the same words. The
// empty result is reached only by a value outside the enumeration.
QString optionTitle(StatsLedgerFilterOption option)
{
    switch (option) {
    case StatsLedgerFilterOption::focus:
        return MoreUI::localized(QStringLiteral("stats_type_focus"));
    case StatsLedgerFilterOption::breakTime:
        return MoreUI::localized(QStringLiteral("stats_type_break"));
    case StatsLedgerFilterOption::cancelled:
        return MoreUI::localized(QStringLiteral("stats_filter_cancelled"));
    }
    return {};
}

} // namespace

// The list is created without a parent, and setWidget() below hands it to the scroll area, which
// then owns it. The note's progress starts at 0, so the first note has a fade to run.
StatsLedgerView::StatsLedgerView(
    StatsPanelViewModel &model, ProjectsModel &projects, QWidget *parent, const MoreUI::AnimationClock &clock)
    : StatsCard(parent)
    , m_model(model)
    , m_projects(projects)
    , m_note(0, this, clock)
    , m_scroll(new QScrollArea(this))
    , m_list(new StatsLedgerList(model, projects))
{
    StatsAccessibleElements::installFactory();
    new StatsElementKeys(*this, *this);
    // Qt tells of the card's own focus before the part's: the card reads as its title.
    setAccessibleName(MoreUI::localized(QStringLiteral("stats_ledger_title")));
    // Without tracking, move events arrive only while a button is held, and the title would not
    // react to hovering.
    setMouseTracking(true);
    setFixedHeight(sizeHint().height());
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The rows take the focus and scroll into view themselves: the area round them is no stop of its own.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(m_list);
    m_list->setAutoFillBackground(false);
    // Stays hidden until a refresh() finds something to list.
    m_scroll->hide();
    applyScrollerLook();
    connect(
        &ThemeManager::shared(), &ThemeManager::objectWillChange, this, &StatsLedgerView::applyScrollerLook);
    // Each step of the note's fade repaints the card, since paintContent() reads the progress
    // afresh.
    connect(&m_note, &MoreUI::AnimatedValue::changed, this, qOverload<>(&QWidget::update));
}

// A slim scroll indicator in the secondary text colour, without arrows.
void StatsLedgerView::applyScrollerLook()
{
    QColor handle = ThemeManager::shared().palette().textSecondary;
    handle.setAlphaF(0.45f);
    // The ARGB form of the colour name carries the 0.45 alpha into the style sheet; the plain form
    // would drop it and give a solid handle.
    m_scroll->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { width: 6px; margin: 2px 1px 2px 0; background: transparent; }"
                       "QScrollBar::handle:vertical { background: %1; border-radius: 2px; min-height: 16px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
            .arg(handle.name(QColor::HexArgb)));
}

// --- what is listed

QList<TimerSession> StatsLedgerView::listedSessions(
    const QList<TimerSession> &sessions, const QSet<StatsLedgerFilterOption> &hidden)
{
    // The input is oldest first, so walking it backwards gives newest first without sorting.
    // Sessions from 8:00, 9:30 and 11:00 with the second one hidden become 11:00, 8:00. Input in
    // another order would be listed in that order reversed.
    QList<TimerSession> listed;
    for (auto it = sessions.crbegin(); it != sessions.crend(); ++it)
        if (StatsPanelViewModel::ledgerShows(*it, hidden))
            listed << *it;
    return listed;
}

std::optional<StatsLiveSession> StatsLedgerView::shownLive(
    const std::optional<StatsLiveSession> &live, const QSet<StatsLedgerFilterOption> &hidden)
{
    // The running session passes the same filter as the recorded ones, so hiding its kind takes
    // its line away as well.
    if (live && StatsPanelViewModel::ledgerShows(live->session, hidden))
        return live;
    return std::nullopt;
}

// The order of the tests decides the note. A shown live session rules out any note; then a day
// without sessions is told apart from a day whose sessions are all filtered out. Three sessions
// that are all hidden give the filtered note, and no sessions on today's key give the one for
// today.
std::optional<QString> StatsLedgerView::emptyNoteKey(const QList<TimerSession> &daySessions,
    const QList<TimerSession> &listed, bool hasLive, const QString &dateKey, const QString &todayKey)
{
    if (hasLive)
        return std::nullopt;
    if (daySessions.isEmpty())
        return dateKey == todayKey ? QStringLiteral("stats_empty_today") : QStringLiteral("stats_empty_day");
    if (listed.isEmpty())
        return QStringLiteral("stats_empty_filtered");
    return std::nullopt;
}

// Averages the focus sessions among those listed, so what the filter drops does not count.
// Cancelled sessions and those without an active duration are left out of both the sum and the
// count.
std::vector<StatsDetailItem> StatsLedgerView::averageSessionItems(const QList<TimerSession> &listed)
{
    qint64 sum = 0;
    qint64 count = 0;
    for (const TimerSession &s : listed) {
        if (s.type != SessionType::work || s.status == SessionStatus::cancelled || !s.activeDurationSec)
            continue;
        sum += *s.activeDurationSec;
        ++count;
    }
    // The zero test comes first because it guards the division. An average below one minute gives
    // no item: 50 and 68 seconds make 59, which is not shown. The division drops fractions, so
    // 1500 and 1201 give 1350.
    if (count == 0 || sum / count < 60)
        return {};
    return { StatsDetailItem::labeled(MoreUI::localized(QStringLiteral("stats_average_session")), sum / count,
        ThemeManager::shared().palette().focus) };
}

// Nothing hidden reads as "all", and some options hidden reads as the names of those left. With
// none left it borrows the filtered note's text, so the value is not an empty string.
QString StatsLedgerView::filterAccessibilityValue(const QSet<StatsLedgerFilterOption> &hidden)
{
    if (hidden.isEmpty())
        return MoreUI::localized(QStringLiteral("stats_filter_all"));
    QStringList names;
    for (StatsLedgerFilterOption option : visible(hidden))
        names << optionTitle(option);
    if (names.isEmpty())
        return MoreUI::localized(QStringLiteral("stats_empty_filtered"));
    return names.join(QStringLiteral(", "));
}

// --- state

void StatsLedgerView::setDay(const QList<TimerSession> &sessions, const QString &dateKey)
{
    // Compared before m_dateKey is overwritten. The first day set is not a move, and setting the
    // same day again keeps the reader's scroll position.
    const bool dayMoved = m_hasDay && dateKey != m_dateKey;
    m_hasDay = true;
    m_sessions = sessions;
    m_dateKey = dateKey;
    refresh();
    if (dayMoved)
        m_scroll->verticalScrollBar()->setValue(0);
}

// Derives everything shown from the stored day and the model, so it can be called again whenever
// either changes. New values are compared with the old members before these are replaced, because
// both the fade and the repaint depend on the difference.
void StatsLedgerView::refresh()
{
    const QSet<StatsLedgerFilterOption> &hidden = m_model.hiddenLedgerOptions();
    const QList<TimerSession> listed = listedSessions(m_sessions, hidden);
    const std::optional<StatsLiveSession> live = shownLive(m_model.liveSession(), hidden);
    const std::optional<QString> note
        = emptyNoteKey(m_sessions, listed, live.has_value(), m_dateKey, m_model.todayKey());
    const std::vector<StatsDetailItem> average = averageSessionItems(listed);
    const bool changed = note != m_noteKey || average != m_average;
    // Only a different note starts a fade; the same note after another refresh() stays as it is. A
    // note that goes away leaves its progress alone, which is why the next one has to begin by
    // setting it to 0.
    if (note != m_noteKey && note) {
        // Every new note fades in; under reduce motion at once.
        m_note.setValue(0);
        if (MoreUI::AccessibilityFlags::shared().reduceMotion())
            m_note.setValue(1);
        else
            m_note.animateTo(1, MoreUI::Animation::spring(0.22, 1.0));
    }
    m_noteKey = note;
    m_average = average;
    m_scroll->setVisible(!note);
    // While a note is shown the list gets no rows and keeps its earlier ones, out of sight.
    if (!note) {
        const auto projectOf = [this](const TimerSession &s) -> std::optional<StatsProject> {
            return s.projectId ? m_projects.project(*s.projectId) : std::nullopt;
        };
        const bool contrast = MoreUI::AccessibilityFlags::shared().increasedContrast();
        const bool noColor = MoreUI::AccessibilityFlags::shared().differentiateWithoutColor();
        // One set of widths serves all rows, which is what lines up the columns. It is measured
        // from the listed sessions first and then fitted to the live line, so the live line must
        // not get widths of its own.
        StatsLedgerLayout::Slots widths = StatsLedgerLayout::slotsFor(listed);
        if (live)
            widths = StatsLedgerLayout::slotsFittingLiveRow(widths, live->session);
        QList<StatsLedgerRow> rows;
        rows.reserve(listed.size() + 1);
        // The live line goes in first and so stands on top. The values follow the field order of
        // StatsLedgerRow, where several booleans stand side by side: a field moved there would
        // change its meaning here without a compile error.
        if (live)
            rows << StatsLedgerRow { live->session, projectOf(live->session), widths, true, live->paused,
                false, contrast, noColor };
        for (const TimerSession &s : listed)
            rows << StatsLedgerRow { s, projectOf(s), widths, false, false, false, contrast, noColor };
        m_list->setRows(rows);
    }
    if (changed)
        update();
}

// --- layout and painting

QRectF StatsLedgerView::filterMenuRect() const
{
    // The one area for painting the title, hovering, clicking, placing the menu and the accessible
    // heading. It is as wide as the localized title with its chevron, so the rest of the header
    // does not open the menu.
    const QRectF content = contentRect();
    const QString title = MoreUI::localized(QStringLiteral("stats_ledger_title"));
    return { content.left(), content.top(), StatsBlockTitleChevron::width(title), headerHeight };
}

void StatsLedgerView::resizeEvent(QResizeEvent *)
{
    layOutList();
}

void StatsLedgerView::layOutList()
{
    // The rows' own padding and backgrounds reach the card's edges.
    const QRectF content = contentRect();
    // Widens the content by the row padding on both sides: a content left of 12 and width of 342
    // become 4 and 358. Down the card, 14 for the header, 8 for the gap and 132 for the list add
    // up to contentHeight, 154.
    m_scroll->setGeometry(QRectF(content.left() - StatsLedgerList::horizontalPadding,
        content.top() + headerHeight + headerSpacing,
        content.width() + 2 * StatsLedgerList::horizontalPadding, listHeight)
                              .toRect());
}

void StatsLedgerView::paintContent(QPainter &painter)
{
    const FocusPalette &palette = ThemeManager::shared().palette();
    const QRectF content = contentRect();
    StatsBlockTitleChevron::paint(painter, filterMenuRect(),
        MoreUI::localized(QStringLiteral("stats_ledger_title")), !m_model.hiddenLedgerOptions().isEmpty(),
        m_menuHovered);
    // The average ends at the content's right edge, so its width has to be measured before it is
    // drawn.
    if (!m_average.empty()) {
        const StatsTextStyle &style = StatsTextStyle::detail();
        const QFontMetricsF metrics(style.font);
        const qreal width = StatsDetailLine::width(m_average, style);
        const qreal baseline
            = content.top() + (headerHeight - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
        StatsDetailLine::paint(painter, m_average, style, content.right() - width, baseline);
    }
    if (!m_noteKey)
        return;
    // The note: the eyes above the message, centred in the list's place with
    // room below, fading in and growing from 96 %.
    const qreal progress = m_note.value();
    const bool reduceMotion = MoreUI::AccessibilityFlags::shared().reduceMotion();
    // The 44 points taken off the height move the centre up by 22: the area is 88 high, with its
    // middle at 44 instead of 66.
    const QRectF area(
        content.left(), content.top() + headerHeight + headerSpacing, content.width(), listHeight - 44);
    painter.save();
    // Opacity is held to the range 0 to 1, whatever value the animation passes through.
    painter.setOpacity(std::clamp(progress, 0.0, 1.0));
    // Growth runs with the fade: progress 0 gives 0.96, 0.5 gives 0.98 and 1 gives full size.
    // Under reduce motion the size is fixed.
    const qreal scale = reduceMotion ? 1 : 0.96 + 0.04 * progress;
    // Moving the centre to the origin, scaling and moving back makes the note grow from its
    // middle; scaling alone would also shift it.
    painter.translate(area.center());
    painter.scale(scale, scale);
    painter.translate(-area.center());
    QFont emoji = font();
    emoji.setPixelSize(20);
    QFont body = StatsTextStyle::bodyFont();
    const QString message = MoreUI::localized(*m_noteKey);
    const QFontMetricsF emojiMetrics(emoji);
    const QFontMetricsF bodyMetrics(body);
    // Measured with the same width and wrapping flags as the drawing below, so a message that
    // breaks into two lines gets the height it needs and the block stays centred.
    const QRectF textBounds
        = bodyMetrics.boundingRect(area.toRect(), Qt::AlignHCenter | Qt::TextWordWrap, message);
    const qreal total = emojiMetrics.height() + 6 + textBounds.height();
    const qreal top = area.center().y() - total / 2;
    painter.setFont(emoji);
    painter.setPen(palette.textPrimary);
    painter.drawText(QRectF(area.left(), top, area.width(), emojiMetrics.height()), Qt::AlignCenter,
        QString::fromUcs4(U"\U0001F440"));
    painter.setFont(body);
    painter.setPen(palette.textSecondary);
    painter.drawText(QRectF(area.left(), top + emojiMetrics.height() + 6, area.width(), textBounds.height()),
        Qt::AlignHCenter | Qt::TextWordWrap, message);
    painter.restore();
}

// --- the filter menu

QMenu *StatsLedgerView::makeFilterMenu()
{
    // The menu deletes itself once closed, so each opening builds a new one with the model's
    // current state, and a pointer to it must not be kept.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setToolTipsVisible(true);
    MoreUI::markAsSwitches(*menu);
    for (StatsLedgerFilterOption option : allStatsLedgerFilterOptions) {
        if (option == StatsLedgerFilterOption::cancelled)
            menu->addSeparator();
        QAction *toggle = menu->addAction(optionTitle(option));
        toggle->setCheckable(true);
        // Set before the connection is made, so showing the current state does not write it back
        // to the model.
        toggle->setChecked(m_model.isLedgerOptionShown(option));
        connect(toggle, &QAction::toggled, this,
            [this, option](bool shown) { m_model.setLedgerOption(option, shown); });
    }
    return menu;
}

void StatsLedgerView::openFilterMenu(MoreUI::MenuOpening opening)
{
    // Opens at the lower left corner of the title. The rectangle is in the card's coordinates,
    // while the popup needs global ones.
    MoreUI::popupMenu(*makeFilterMenu(), mapToGlobal(filterMenuRect().bottomLeft().toPoint()), opening);
}

void StatsLedgerView::mouseMoveEvent(QMouseEvent *event)
{
    const bool over = filterMenuRect().contains(event->position());
    // Acts only when the pointer crosses the title's edge, not on each move. The tool tip belongs
    // to the whole card, so it is cleared again outside the title.
    if (over != m_menuHovered) {
        m_menuHovered = over;
        setToolTip(over ? MoreUI::localized(QStringLiteral("stats_filter_label")) : QString());
        update();
    }
}

void StatsLedgerView::leaveEvent(QEvent *)
{
    // Reads and resets the flag in one step and repaints only if the title was highlighted.
    if (std::exchange(m_menuHovered, false))
        update();
}

void StatsLedgerView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && filterMenuRect().contains(event->position())) {
        openFilterMenu(MoreUI::MenuOpening::pointer);
        return;
    }
    // Other presses are passed on, so the parent widget can still handle them.
    event->ignore();
}

// --- accessibility

StatsAccessibleElement StatsLedgerView::accessibleElement(int index) const
{
    // The indices must agree with accessibleElementCount(): the title is 0, the average is 1 when
    // there is one, and the note takes the next place. Without an average, index 1 falls through
    // to the note.
    StatsAccessibleElement e;
    if (index == 0) {
        e.role = QAccessible::Heading;
        e.name = MoreUI::localized(QStringLiteral("stats_ledger_title"));
        e.value = filterAccessibilityValue(m_model.hiddenLedgerOptions());
        e.hint = MoreUI::localized(QStringLiteral("stats_filter_label"));
        e.rect = filterMenuRect().toAlignedRect();
        e.activatable = true;
        return e;
    }
    if (index == 1 && !m_average.empty()) {
        // The average beside the title: "avg session, 24 minutes".
        const QRectF content = contentRect();
        const qreal width = StatsDetailLine::width(m_average, StatsTextStyle::detail());
        // averageSessionItems() gives at most one item, so the first is the whole average.
        e.name = m_average.front().text;
        e.value = formattedDuration(m_average.front().value);
        e.rect = QRectF(content.right() - width, content.top(), width, headerHeight).toAlignedRect();
        return e;
    }
    e.name = m_noteKey ? MoreUI::localized(*m_noteKey) : QString();
    // The note's element covers the list's full 132 points, not just the shorter area in which the
    // message is centred.
    e.rect = QRectF(contentRect().left(), contentRect().top() + headerHeight + headerSpacing,
        contentRect().width(), listHeight)
                 .toAlignedRect();
    return e;
}

void StatsLedgerView::activateAccessibleElement(int index)
{
    // Only the title has an action; the average and the note are there to be read. The menu is
    // opened as by keys, since no pointer position is involved.
    if (index == 0)
        openFilterMenu(MoreUI::MenuOpening::keys);
}

} // namespace Tavelune
