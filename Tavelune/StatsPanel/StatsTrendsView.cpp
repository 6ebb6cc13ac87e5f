/*
 * Draws the trends card: a title that opens the period menu, a line of figures, a bar for each
 * visible day and marker dots, with matching accessible elements. Data arrives through setters
 * that repaint only on a change, while the period comes from the store. Summary, scale, drawing,
 * hit testing and accessibility all take their days from visibleDays(), so a bar index means the
 * same day in each. Clicking or activating a bar only emits selectRequested; the marker moves once
 * setSelectedKey() is called.
 */
#include "Tavelune/StatsPanel/StatsTrendsView.h"

#include "Tavelune/MainWindow/FormatHelpers.h"
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Stats/StatsCalendar.h"
#include "Tavelune/StatsPanel/StatsCaption.h"
#include "Tavelune/StatsPanel/StatsElementKeys.h"
#include "Tavelune/StatsPanel/StatsTrendGeometry.h"
#include "Tavelune/StatsPanel/StatsTrendPeriodStore.h"

#include "MoreUI/Helpers/AccessibleValueText.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/AccessibilityFlags.h"

#include <QActionGroup>
#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace Tavelune {

namespace G = StatsTrendGeometry;

namespace {

QString lastDaysTitle(StatsTrendPeriod period)
{
    // The cast gives the argument the 64-bit type that %lld in the key calls for.
    return MoreUI::localized("stats_last_days.%lld", qint64(dayCount(period)));
}

QColor withAlpha(QColor color, qreal alpha)
{
    // Scales the alpha the color already has instead of replacing it: 0.5 with a factor of 0.6
    // becomes 0.3.
    color.setAlphaF(color.alphaF() * alpha);
    return color;
}

QPainterPath rounded(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

StatsTrendsView::StatsTrendsView(StatsTrendPeriodStore &periodStore, QWidget *parent)
    : StatsCard(parent)
    , m_periodStore(periodStore)
{
    StatsAccessibleElements::installFactory();
    // The keys reach the card's title, which opens the period menu, then the bars.
    new StatsElementKeys(*this, *this);
    setFixedHeight(sizeHint().height());
    const auto titled = [this] {
        MoreUI::setAccessibleNameIfNew(*this, periodTitle());
        MoreUI::setAccessibleDescriptionIfNew(*this, MoreUI::localized("stats_trend_period_hint"));
        update();
    };
    connect(&periodStore, &StatsTrendPeriodStore::objectWillChange, this, titled);
    // The signal reports later changes only, so the first name and description are set here.
    titled();
}

void StatsTrendsView::setPoints(const std::vector<TrendPoint> &points)
{
    if (points == m_points)
        return;
    // The hovered, selected and today marks are date keys, not indices, so they stay with their
    // day when new points shift the bars.
    m_points = points;
    update();
}

void StatsTrendsView::setSelectedKey(const QString &key)
{
    if (key == m_selectedKey)
        return;
    m_selectedKey = key;
    update();
}

void StatsTrendsView::setTodayKey(const QString &key)
{
    if (key == m_todayKey)
        return;
    m_todayKey = key;
    update();
}

std::span<const TrendPoint> StatsTrendsView::visibleDays() const
{
    // Takes the tail of the points, so they must be in ascending date order for it to hold the
    // latest days. The minimum keeps last() within the vector: 12 points in a 30-day period give
    // all 12. The span borrows from m_points and must not be kept across setPoints().
    const size_t days = std::min(m_points.size(), size_t(dayCount(m_periodStore.period())));
    return std::span<const TrendPoint>(m_points).last(days);
}

TrendPeriodSummary StatsTrendsView::summary() const
{
    return TrendPeriodSummary::make(visibleDays());
}

qint64 StatsTrendsView::maxDaySeconds() const
{
    // Focus and break are added because the bars stack them. The result is 0 when no visible day
    // has any time, and that turns off both the bar heights and the average line.
    qint64 most = 0;
    for (const TrendPoint &point : visibleDays())
        most = std::max(most, point.daily.focusTimeSec + point.daily.breakTimeSec);
    return most;
}

QString StatsTrendsView::periodTitle() const
{
    return lastDaysTitle(m_periodStore.period());
}

QString StatsTrendsView::dayText(const QDate &date, const QLocale &locale)
{
    // The short date form tells whether the day or the month comes first.
    const QString form = locale.dateFormat(QLocale::ShortFormat);
    // Only the first unquoted d and M count. "M/d/yy" finds the month at 0 and the day at 2, so
    // the name comes first; "dd.MM.yy" puts the number first, as does a form lacking either
    // letter.
    qsizetype day = -1, month = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < form.size(); ++i) {
        if (form[i] == u'\'')
            quoted = !quoted;
        else if (!quoted && form[i] == u'd' && day < 0)
            day = i;
        else if (!quoted && form[i] == u'M' && month < 0)
            month = i;
    }
    const QString number = locale.toString(date.day());
    const QString name = locale.monthName(date.month(), QLocale::ShortFormat);
    return month >= 0 && month < day ? name + u' ' + number : number + u' ' + name;
}

QRectF StatsTrendsView::fieldRect() const
{
    const QRectF content = contentRect();
    return QRectF(content.left(), content.top() + fieldTop, content.width(), fieldHeight);
}

QRectF StatsTrendsView::periodMenuRect() const
{
    const QRectF content = contentRect();
    // The width follows the localized title, so the clickable area changes with the period and
    // language.
    return QRectF(content.left(), content.top(), StatsBlockTitleChevron::width(periodTitle()), headerHeight);
}

QRectF StatsTrendsView::barRect(int index) const
{
    const QRectF field = fieldRect();
    const int n = int(visibleDays().size());
    // Bars start at multiples of width plus gap, the same step barIndex() divides by. The
    // rectangle spans the whole band whatever the day's total, which lets the tints and the
    // accessible area cover the full column.
    const qreal w = G::barWidth(field.width(), n);
    return QRectF(field.left() + index * (w + G::barSpacing(n)), field.top(), w, G::bandHeight);
}

// --- header texts

std::vector<StatsDetailItem> StatsTrendsView::summaryItems(int level) const
{
    // Higher levels are shorter: 0 has everything, 1 leaves out the break time, and 2 also drops
    // the label of the average. The average is left out at any level when the summary has none.
    const FocusPalette &palette = ThemeManager::shared().palette();
    const TrendPeriodSummary s = summary();
    std::vector<StatsDetailItem> items { StatsDetailItem::duration(s.focusSec, palette.focus) };
    if (level == 0)
        items.push_back(StatsDetailItem::duration(s.breakSec, palette.breakTime));
    items.push_back(StatsDetailItem::sessionCounts(s.focusSessions, s.breakSessions));
    if (s.averageFocusSec) {
        items.push_back(level < 2 ? StatsDetailItem::labeled(
                            MoreUI::localized("stats_average_short"), *s.averageFocusSec, palette.focus)
                                  : StatsDetailItem::duration(*s.averageFocusSec, palette.focus));
    }
    return items;
}

std::vector<StatsDetailItem> StatsTrendsView::headerItems(qreal available) const
{
    const FocusPalette &palette = ThemeManager::shared().palette();
    // A hovered day replaces the period's figures and is not measured against the available width.
    // If its key is no longer among the visible days, the loop finds nothing and the summary is
    // shown.
    if (m_hovered) {
        for (const TrendPoint &point : visibleDays()) {
            if (point.dateKey() != *m_hovered)
                continue;
            const DailyStats &d = point.daily;
            std::vector<StatsDetailItem> items { StatsDetailItem::word(
                                                     dayText(point.date.toLocalTime().date())),
                StatsDetailItem::duration(d.focusTimeSec, palette.focus) };
            if (d.breakTimeSec >= 1)
                items.push_back(StatsDetailItem::duration(d.breakTimeSec, palette.breakTime));
            items.push_back(StatsDetailItem::sessionCounts(d.focusSessionCount, d.breakSessionCount));
            if (d.extraFocusSec && *d.extraFocusSec >= 1)
                items.push_back(StatsDetailItem::extra(*d.extraFocusSec));
            return items;
        }
    }
    if (summary().activeDays < 1)
        return {};
    // Takes the first level that fits. Level 2 is the last resort and is returned without
    // measuring.
    for (int level = 0; level < 2; ++level) {
        auto items = summaryItems(level);
        if (StatsDetailLine::width(items, StatsTextStyle::detail()) <= available)
            return items;
    }
    return summaryItems(2);
}

QString StatsTrendsView::summaryAccessibilityLabel() const
{
    // The spoken summary does not depend on the header's width, so it keeps the break time that
    // the painted line may drop, and it adds extra focus from one second up.
    const TrendPeriodSummary s = summary();
    QStringList parts { MoreUI::localized("stats_a11y_focus_time.%@", formattedDuration(s.focusSec)),
        MoreUI::localized("stats_a11y_break_time.%@", formattedDuration(s.breakSec)),
        joinedNonEmpty({ focusSessionsText(s.focusSessions), breakSessionsText(s.breakSessions) }) };
    if (s.extraFocusSec && *s.extraFocusSec >= 1)
        parts << MoreUI::localized("stats_a11y_extra_time.%@", formattedDuration(*s.extraFocusSec));
    if (s.averageFocusSec)
        parts << MoreUI::localized("stats_a11y_average_per_day.%@", formattedDuration(*s.averageFocusSec));
    return joinedNonEmpty(parts);
}

// --- painting

void StatsTrendsView::paintContent(QPainter &painter)
{
    const FocusPalette &palette = ThemeManager::shared().palette();
    const QRectF content = contentRect();
    const QRectF menu = periodMenuRect();
    StatsBlockTitleChevron::paint(painter, menu, periodTitle(), false, m_periodHovered);
    // What is left between the title and the right edge decides how much detail the figures keep.
    const qreal available = content.right() - menu.right() - headerSpacing;
    const std::vector<StatsDetailItem> items = headerItems(available);
    if (!items.empty()) {
        const StatsTextStyle &style = StatsTextStyle::detail();
        const QFontMetricsF metrics(style.font);
        // Text is placed by its baseline, so half the spare header height is added to the ascent
        // to center the line.
        const qreal baseline = content.top() + (headerHeight - metrics.height()) / 2 + metrics.ascent();
        StatsDetailLine::paint(
            painter, items, style, content.right() - StatsDetailLine::width(items, style), baseline);
    }

    const std::span<const TrendPoint> days = visibleDays();
    // Computed once and passed to every bar, so that all of them share one scale.
    const qint64 maxSec = maxDaySeconds();
    for (size_t i = 0; i < days.size(); ++i)
        paintBar(painter, int(i), days[i], maxSec);

    const QRectF field = fieldRect();
    const TrendPeriodSummary s = summary();
    // Without a maximum there is no scale to place the line on. It is drawn after the bars so that
    // it stays visible across them. An average of 3600 s with a maximum of 7200 lies 21 points
    // above the bottom of the 42-point band, and the extra 1 rests the line on that height.
    if (maxSec >= 1 && s.averageFocusSec && *s.averageFocusSec >= 1) {
        const qreal bottom = field.top() + G::bandHeight;
        painter.fillRect(
            QRectF(field.left(), bottom - G::averageOffset(*s.averageFocusSec, maxSec) - 1, field.width(), 1),
            withAlpha(palette.textSecondary, 0.35));
    }

    // The marker dots under the bars: the selected day, and today.
    painter.setPen(Qt::NoPen);
    for (size_t i = 0; i < days.size(); ++i) {
        const QString &key = days[i].dateKey();
        // A day gets one dot at most: when today is also the selected day, the selection's color
        // wins.
        const bool selected = key == m_selectedKey;
        if (!selected && key != m_todayKey)
            continue;
        const QRectF bar = barRect(int(i));
        painter.setBrush(selected ? palette.textPrimary : palette.today);
        painter.drawEllipse(
            QRectF(bar.center().x() - markerSize / 2, field.bottom() - markerSize, markerSize, markerSize));
    }
}

void StatsTrendsView::paintBar(QPainter &painter, int index, const TrendPoint &point, qint64 maxSec) const
{
    const FocusPalette &palette = ThemeManager::shared().palette();
    const QRectF frame = barRect(index);
    // Limiting the radius to half the width keeps narrow bars from being rounded beyond their own
    // size; a bar 1 point wide gets 0.5.
    const qreal radius = std::min(frame.width() / 2, 2.0);
    const DailyStats &d = point.daily;
    if (Vodoziriru::Calendar::current().isDateInWeekend(point.date))
        painter.fillPath(rounded(frame, radius), withAlpha(palette.graphicMuted, 0.6));
    // Painted after the weekend tint and before the stack, so a hovered weekend shows both tints
    // behind its bar. An empty m_hovered equals no key.
    if (m_hovered == point.dateKey())
        painter.fillPath(rounded(frame, radius), withAlpha(palette.textPrimary, 0.14));

    const G::BarHeights bar = G::barHeights(d.focusTimeSec, d.breakTimeSec, d.extraFocusSec, maxSec);
    // A day without time still gets a low stub, so its place in the row can be seen.
    if (bar.total() <= 0) {
        painter.fillRect(QRectF(frame.left(), frame.bottom() - 3, frame.width(), 3), palette.graphicMuted);
        return;
    }
    const QRectF stack(frame.left(), frame.bottom() - bar.total(), frame.width(), bar.total());
    painter.save();
    // The clip rounds the outer corners of the whole stack, while the parts inside are plain
    // rectangles that meet in straight edges.
    painter.setClipPath(rounded(stack, radius), Qt::IntersectClip);
    if (bar.breakTime > 0)
        painter.fillRect(QRectF(stack.left(), stack.top(), stack.width(), bar.breakTime), palette.breakTime);
    const qreal focusTop = frame.bottom() - bar.focus;
    if (bar.focus > 0) {
        painter.fillRect(QRectF(stack.left(), focusTop, stack.width(), bar.focus), palette.focus);
        // The overtime covers the top of the focus fill and adds no height, which is why it starts
        // at focusTop as well.
        if (bar.overtime > 0)
            painter.fillRect(QRectF(stack.left(), focusTop, stack.width(), bar.overtime), palette.overtime);
    }
    // Lifts the rounded clip, so the divider below is drawn at full width.
    painter.restore();
    // When colors alone should not carry meaning, a thin line just above the focus part separates
    // it from the break. It needs both parts to be present.
    if (MoreUI::AccessibilityFlags::shared().differentiateWithoutColor() && d.focusTimeSec >= 1
        && d.breakTimeSec >= 1)
        painter.fillRect(QRectF(stack.left(), focusTop - 1, stack.width(), 1), palette.graphicMuted);
}

// --- pointer

std::optional<int> StatsTrendsView::dayIndexAt(const QPointF &point) const
{
    const QRectF field = fieldRect();
    // Needed because barIndex() clamps: without this test a point beside or below the field would
    // still give a bar.
    if (!field.contains(point))
        return std::nullopt;
    return G::barIndex(point.x() - field.left(), int(visibleDays().size()), field.width());
}

void StatsTrendsView::mouseMoveEvent(QMouseEvent *event)
{
    const bool overMenu = periodMenuRect().contains(event->position());
    if (overMenu != m_periodHovered) {
        m_periodHovered = overMenu;
        update();
    }
    const std::optional<int> index = dayIndexAt(event->position());
    // Starts from the current hover, so a position inside the field with no bars to hit leaves it
    // alone; only leaving the field clears it.
    std::optional<QString> hovered = m_hovered;
    if (index)
        hovered = visibleDays()[size_t(*index)].dateKey();
    else if (!fieldRect().contains(event->position()))
        hovered.reset();
    // Moves within the same bar end here without a repaint.
    if (hovered != m_hovered) {
        m_hovered = hovered;
        update();
    }
    StatsCard::mouseMoveEvent(event);
}

void StatsTrendsView::leaveEvent(QEvent *event)
{
    // Moves stop once the pointer is outside, so both hover states have to be cleared here.
    if (m_hovered || m_periodHovered) {
        m_hovered.reset();
        m_periodHovered = false;
        update();
    }
    StatsCard::leaveEvent(event);
}

void StatsTrendsView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // The title is tested first, so a point there never selects a day.
        if (periodMenuRect().contains(event->position()))
            openPeriodMenu(MoreUI::MenuOpening::pointer);
        else if (const std::optional<int> index = dayIndexAt(event->position()))
            emit selectRequested(visibleDays()[size_t(*index)].dateKey());
    }
    StatsCard::mouseReleaseEvent(event);
}

void StatsTrendsView::openPeriodMenu(MoreUI::MenuOpening opening)
{
    // The menu is a local that owns the group and the actions, so they are destroyed when this
    // method returns, and execMenu() must be done with them by then.
    QMenu menu(this);
    auto *group = new QActionGroup(&menu);
    for (StatsTrendPeriod period : allStatsTrendPeriods) {
        QAction *option = menu.addAction(lastDaysTitle(period));
        option->setCheckable(true);
        option->setChecked(period == m_periodStore.period());
        // An action group is exclusive by default, so one period is checked at a time.
        group->addAction(option);
        // Picking the period already checked also triggers, which lets select() record it as the
        // user's choice.
        connect(option, &QAction::triggered, this, [this, period] { m_periodStore.select(period); });
    }
    MoreUI::execMenu(menu, mapToGlobal(periodMenuRect().bottomLeft().toPoint()), opening);
}

// --- accessibility

StatsAccessibleElement StatsTrendsView::accessibleElement(int index) const
{
    StatsAccessibleElement e;
    // Index 0 is the title, then come the days, and the summary is last: with 7 days, 1 to 7 are
    // bars and 8 is the summary. Callers must stay within that range, since the day lookup below
    // does not check it.
    const std::span<const TrendPoint> days = visibleDays();
    if (index == 0) {
        // The card's title, which opens the period menu.
        e.role = QAccessible::Heading;
        e.name = periodTitle();
        e.hint = MoreUI::localized("stats_trend_period_hint");
        e.rect = periodMenuRect().toAlignedRect();
        e.activatable = true;
        return e;
    }
    // From here on the index counts days from 0, so the value equal to the day count means the
    // summary.
    --index;
    if (index == int(days.size())) {
        e.role = QAccessible::StaticText;
        e.name = summaryAccessibilityLabel();
        // Covers the header to the right of the title, whether or not the painted figures fill it.
        e.rect = QRectF(periodMenuRect().right(), contentRect().top(),
            contentRect().right() - periodMenuRect().right(), headerHeight)
                     .toAlignedRect();
        return e;
    }
    const TrendPoint &point = days[size_t(index)];
    e.role = QAccessible::Button;
    e.name = dayText(point.date.toLocalTime().date());
    QStringList parts { MoreUI::localized(
                            "stats_a11y_focus_time.%@", formattedDuration(point.daily.focusTimeSec)),
        MoreUI::localized("stats_a11y_break_time.%@", formattedDuration(point.daily.breakTimeSec)) };
    if (point.daily.extraFocusSec && *point.daily.extraFocusSec >= 1)
        parts << MoreUI::localized("stats_a11y_extra_time.%@", formattedDuration(*point.daily.extraFocusSec));
    e.value = joinedNonEmpty(parts);
    e.hint = MoreUI::localized("stats_a11y_select_day");
    e.rect = barRect(index).toAlignedRect();
    e.selectable = true;
    e.selected = point.dateKey() == m_selectedKey;
    e.activatable = true;
    return e;
}

void StatsTrendsView::activateAccessibleElement(int index)
{
    // Uses the same numbering as accessibleElement(). With 7 days the summary's index 8 becomes 7,
    // which is not below the count, so activating it does nothing.
    const std::span<const TrendPoint> days = visibleDays();
    if (index == 0)
        openPeriodMenu(MoreUI::MenuOpening::keys);
    else if (index - 1 < int(days.size()))
        emit selectRequested(days[size_t(index - 1)].dateKey());
}

} // namespace Tavelune
