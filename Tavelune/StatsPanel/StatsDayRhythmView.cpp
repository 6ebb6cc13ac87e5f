/*
 * Draws one day's finished sessions as bars on an hour track and describes them for the pointer
 * and for accessibility. The view keeps a day snapshot and a hovered session id; the axis, bar
 * rectangles and detail items are worked out from these on each call. Painting, hit testing and
 * accessible rectangles share axis(), StatsRhythmBar::place() and barRect(), so they agree on
 * where a bar is. Pointer movement goes through sessionAt() to setHovered(), and a changed id
 * repaints both the bar outline and the header's detail line.
 */
#include "Tavelune/StatsPanel/StatsDayRhythmView.h"

#include "Tavelune/MainWindow/FormatHelpers.h"
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Stats/StatsCalendar.h"
#include "Tavelune/StatsPanel/StatsCaption.h"
#include "Tavelune/StatsPanel/StatsTextStyle.h"

#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/AccessibilityFlags.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace Tavelune {

namespace {

// A default snapshot has an invalid date; today then stands in, so the axis still gets a real
// start of day.
QDateTime dayStartOf(const StatsDaySnapshot &day, const Vodoziriru::Calendar &calendar)
{
    return calendar.startOfDay(day.date.isValid() ? day.date : QDateTime::currentDateTime());
}

// The radius is held to half of each side. A bar 3 wide and 30 high with radius 2 is rounded by
// 1.5 across and 2 down.
QPainterPath roundedBar(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, std::min(radius, rect.width() / 2), std::min(radius, rect.height() / 2));
    return path;
}

// The end is the start plus the active time, not a stored end; without an active time it equals
// the start.
QDateTime endOf(const TimerSession &session)
{
    return session.startedAt.addSecs(session.activeDurationSec.value_or(0));
}

// The extra time worth naming: a minute or more over a real plan.
std::optional<qint64> namedExtra(const TimerSession &session)
{
    // Without a plan the whole active time would count as extra, so such sessions are ruled out
    // first. With a plan of 1500 seconds, 1559 active seconds name nothing and 1560 name an extra
    // of 60.
    if (session.legacy || session.plannedDurationSec < 1)
        return std::nullopt;
    const qint64 extra = session.activeDurationSec.value_or(0) - session.plannedDurationSec;
    return extra >= 60 ? std::optional(extra) : std::nullopt;
}

} // namespace

StatsDayRhythmView::StatsDayRhythmView(QWidget *parent)
    : StatsCard(parent)
{
    StatsAccessibleElements::installFactory();
    // The 68 in sizeHint() is the track's top at 22, its height of 30 and the scale's 16; a change
    // to one of these constants has to be carried over there.
    setFixedHeight(sizeHint().height());
    setAccessibleName(MoreUI::localized("stats_day_rhythm"));
}

void StatsDayRhythmView::setDay(const StatsDaySnapshot &day)
{
    if (day == m_day)
        return;
    // The hovered id is kept when the day changes. If the new day has no session with that id, no
    // bar is outlined and detailItems() gives the day's summary.
    m_day = day;
    update();
}

// Callers rely on every session here having an active time, and accessibility indexes count
// positions in this list, not in the snapshot's sessions.
QList<TimerSession> StatsDayRhythmView::finishedSessions() const
{
    QList<TimerSession> finished;
    for (const TimerSession &session : m_day.sessions)
        if (session.activeDurationSec)
            finished << session;
    return finished;
}

QRectF StatsDayRhythmView::trackRect() const
{
    const QRectF content = contentRect();
    return QRectF(content.left(), content.top() + trackTop, content.width(), trackHeight);
}

// The axis is scaled for the track's width, so StatsRhythmBar::place() has to be given that same
// width.
StatsRhythmAxis StatsDayRhythmView::axis() const
{
    const Vodoziriru::Calendar calendar = StatsCalendar::dayCalendar();
    const QDateTime dayStart = dayStartOf(m_day, calendar);
    return StatsRhythmAxis::make(StatsRhythmAxis::hourRange(finishedSessions(), dayStart, calendar),
        trackRect().width(), minTickSpacing(), dayStart, calendar);
}

QString StatsDayRhythmView::hourLabel(const QDateTime &tick)
{
    if (StatsTimeFormat::uses12HourClock())
        return StatsTimeFormat::hour(tick);
    // Padded to two digits: nine o'clock gives 09, and a tick at local midnight gives 00.
    return QString::asprintf("%02d", tick.toLocalTime().time().hour());
}

qreal StatsDayRhythmView::hourLabelWidth()
{
    // The first call measures the 25 labels for hours 0 to 24 of the current day, and later calls
    // reuse the result. A widest label of 33.2 becomes 34, which makes minTickSpacing() 46; at 28
    // the minimum of 44 applies.
    static const qreal width = [] {
        const Vodoziriru::Calendar calendar = StatsCalendar::dayCalendar();
        const QDateTime dayStart = calendar.startOfDay(QDateTime::currentDateTime());
        const QFontMetricsF metrics(StatsTextStyle::smallFont());
        qreal widest = 0;
        for (int hour = 0; hour <= 24; ++hour)
            widest = std::max(widest,
                metrics.horizontalAdvance(hourLabel(StatsRhythmAxis::hourDate(hour, dayStart, calendar))));
        return widest > 0 ? std::ceil(widest) : 20.0;
    }();
    return width;
}

QRectF StatsDayRhythmView::barRect(const StatsRhythmBar &bar) const
{
    // A bar's x counts from the track's left edge, so it is shifted into the widget's coordinates
    // here.
    const QRectF track = trackRect();
    return QRectF(track.left() + bar.x, track.top(), bar.width, track.height());
}

std::vector<StatsDetailItem> StatsDayRhythmView::detailItems() const
{
    const FocusPalette &palette = ThemeManager::shared().palette();
    const QList<TimerSession> finished = finishedSessions();
    // If no finished session has the hovered id, the loop ends without returning and the day's
    // summary below is used.
    if (m_hovered) {
        for (const TimerSession &session : finished) {
            if (session.id != *m_hovered)
                continue;
            std::vector<StatsDetailItem> items {
                StatsDetailItem::range(
                    StatsTimeFormat::time(session.startedAt), StatsTimeFormat::time(endOf(session))),
                StatsDetailItem::duration(*session.activeDurationSec,
                    session.type == SessionType::work ? palette.focus : palette.breakTime),
            };
            if (const auto extra = namedExtra(session))
                items.push_back(StatsDetailItem::extra(*extra));
            if (session.status == SessionStatus::cancelled)
                items.push_back(StatsDetailItem::word(MoreUI::localized("stats_status_cancelled")));
            return items;
        }
    }
    if (finished.isEmpty())
        return {};
    // The latest end needs its own search, since the last session to start need not be the last to
    // end: three hours from 9:00 end at 12:00, after one hour from 10:00.
    QDateTime earliest = finished.front().startedAt, latest = endOf(finished.front());
    for (const TimerSession &session : finished) {
        earliest = std::min(earliest, session.startedAt);
        latest = std::max(latest, endOf(session));
    }
    std::vector<StatsDetailItem> items { StatsDetailItem::range(
        StatsTimeFormat::time(earliest), StatsTimeFormat::time(latest)) };
    // A longest focus session under a minute is left out of the summary.
    if (m_day.daily.longestFocusSessionSec >= 60)
        items.push_back(StatsDetailItem::labeled(
            MoreUI::localized("stats_rhythm_longest"), m_day.daily.longestFocusSessionSec, palette.focus));
    return items;
}

// Takes any session, also one without an active time, which is then spoken with a duration of
// zero. The extra time follows the same one-minute rule as the visible detail line.
QString StatsDayRhythmView::spokenValue(const TimerSession &session)
{
    QStringList parts { MoreUI::localized("stats_a11y_session_range.%@.%@",
                            StatsTimeFormat::time(session.startedAt), StatsTimeFormat::time(endOf(session))),
        formattedDuration(session.activeDurationSec.value_or(0)) };
    if (const auto extra = namedExtra(session))
        parts << MoreUI::localized("stats_a11y_extra_time.%@", formattedDuration(*extra));
    if (session.status == SessionStatus::cancelled)
        parts << MoreUI::localized("stats_status_cancelled");
    return joinedNonEmpty(parts);
}

void StatsDayRhythmView::paintContent(QPainter &painter)
{
    const FocusPalette &palette = ThemeManager::shared().palette();
    const bool noColor = MoreUI::AccessibilityFlags::shared().differentiateWithoutColor();
    const QRectF content = contentRect();

    // Header: the title, then the detail line at the right edge.
    const QRectF header(content.left(), content.top(), content.width(), headerHeight);
    const QString title = MoreUI::localized("stats_day_rhythm");
    StatsCaption::paint(painter, header, title);
    const std::vector<StatsDetailItem> items = detailItems();
    if (!items.empty()) {
        const StatsTextStyle &style = StatsTextStyle::detail();
        const QFontMetricsF metrics(style.font);
        // The line is measured first because it is painted from its left end but has to finish at
        // the header's right edge.
        const qreal width = StatsDetailLine::width(items, style);
        // Centres the text's height in the header: with a height of 12 and an ascent of 9, the
        // baseline lies (14 - 12) / 2 + 9 = 10 below the top.
        const qreal baseline = header.top() + (headerHeight - metrics.height()) / 2 + metrics.ascent();
        StatsDetailLine::paint(painter, items, style, header.right() - width, baseline);
    }

    // The track and its bars.
    const QRectF track = trackRect();
    QColor trackColor = palette.graphicMuted;
    trackColor.setAlphaF(trackColor.alphaF() * 0.18);
    painter.fillPath(roundedBar(track, 3), trackColor);
    // Made once before the loop, as axis() goes through all the day's sessions again on each call.
    const StatsRhythmAxis rhythmAxis = axis();
    for (const TimerSession &session : finishedSessions()) {
        const StatsRhythmBar bar = StatsRhythmBar::place(session, rhythmAxis, track.width());
        const QRectF rect = barRect(bar);
        if (rect.width() <= 0)
            continue;
        const bool cancelled = session.status == SessionStatus::cancelled;
        const bool isBreak = session.type == SessionType::break_;
        painter.save();
        // The opacity holds for the bar and its overtime part; restore() ends it, so the outlines
        // and the stroke below keep their full strength.
        painter.setOpacity(cancelled ? 0.35 : 1);
        painter.fillPath(roundedBar(rect, 2), isBreak ? palette.breakTime : palette.focus);
        // Overtime is the right end of the bar, painted over the base fill: a bar 40 wide with 10
        // of overtime keeps its type's colour for the first 30.
        if (bar.overtime > 0)
            painter.fillPath(
                roundedBar(QRectF(rect.right() - bar.overtime, rect.top(), bar.overtime, rect.height()), 2),
                palette.overtime);
        painter.restore();
        if (noColor && isBreak) {
            QPen dashed(palette.textPrimary, 1);
            dashed.setDashPattern({ 2, 2 });
            painter.setPen(dashed);
            painter.setBrush(Qt::NoBrush);
            // The inset of half the pen's width keeps the stroke inside the bar, so it does not
            // spill onto a neighbour.
            painter.drawPath(roundedBar(rect.adjusted(0.5, 0.5, -0.5, -0.5), 2));
        }
        if (noColor && cancelled) {
            painter.setPen(QPen(palette.textPrimary, 1));
            painter.drawLine(rect.bottomLeft(), rect.topRight());
        }
        // An empty optional equals no id, so nothing is outlined while no session is hovered.
        if (m_hovered == session.id) {
            QColor outline = palette.textPrimary;
            outline.setAlphaF(outline.alphaF() * 0.6);
            painter.setPen(QPen(outline, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(roundedBar(rect.adjusted(0.5, 0.5, -0.5, -0.5), 2));
        }
    }

    // The hour scale.
    const qreal labelWidth = hourLabelWidth() + 1;
    const QRectF scale(content.left(), track.bottom(), content.width(), scaleHeight);
    painter.setFont(StatsTextStyle::smallFont());
    painter.setPen(palette.textSecondary);
    for (const StatsHourTick &tick : hourTicks(rhythmAxis, scale.width(), labelWidth, &hourLabel)) {
        // The labels may run past their box without being cut off, as clipping is turned off.
        painter.drawText(QRectF(scale.left() + tick.x, scale.top(), labelWidth, scale.height()),
            tick.alignment | Qt::AlignVCenter | Qt::TextDontClip, tick.text);
    }
}

// Tests the same rectangles that paintContent() fills. A bar of no width contains no point, so it
// can't be hit, just as it isn't painted.
std::optional<QUuid> StatsDayRhythmView::sessionAt(const QPointF &point) const
{
    const StatsRhythmAxis rhythmAxis = axis();
    const QList<TimerSession> finished = finishedSessions();
    // The bar painted last is on top.
    for (auto it = finished.crbegin(); it != finished.crend(); ++it)
        if (barRect(StatsRhythmBar::place(*it, rhythmAxis, trackRect().width())).contains(point))
            return it->id;
    return std::nullopt;
}

void StatsDayRhythmView::setHovered(const std::optional<QUuid> &id)
{
    // Pointer moves within one bar, or within empty space, end here and cause no repaint.
    if (id == m_hovered)
        return;
    // The old id is left before the new one is entered, so a move straight from one bar to the
    // next reports both changes in order.
    if (m_hovered)
        setHoveredID(m_hovered, *m_hovered, false);
    if (id)
        setHoveredID(m_hovered, *id, true);
    update();
}

void StatsDayRhythmView::mouseMoveEvent(QMouseEvent *event)
{
    setHovered(sessionAt(event->position()));
    StatsCard::mouseMoveEvent(event);
}

void StatsDayRhythmView::leaveEvent(QEvent *event)
{
    // With the hover cleared, the header goes back to the day's summary.
    setHovered(std::nullopt);
    StatsCard::leaveEvent(event);
}

StatsAccessibleElement StatsDayRhythmView::accessibleElement(int index) const
{
    const QList<TimerSession> finished = finishedSessions();
    // The index is not checked: it has to be from 0 up to, but not including,
    // accessibleElementCount().
    const TimerSession &session = finished[index];
    StatsAccessibleElement e;
    e.role = QAccessible::Graphic;
    e.name = MoreUI::localized(session.type == SessionType::work ? QStringLiteral("stats_type_focus")
                                                                 : QStringLiteral("stats_type_break"));
    e.value = spokenValue(session);
    // Rounds outwards to whole units, so a bar from 10.4 to 12.6 is reported as 10 to 13 and stays
    // fully covered.
    e.rect = barRect(StatsRhythmBar::place(session, axis(), trackRect().width())).toAlignedRect();
    return e;
}

} // namespace Tavelune
