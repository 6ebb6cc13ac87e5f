/*
 * Shows a horizontally scrolling row of days and months with a button that returns to today.
 * rebuild() lays the whole row out in m_full and m_lefts, while only the items from drawnFrom() on
 * are painted and react to the pointer; scrolling towards older days extends that part. Scrolling
 * ends in setOffset(), which clamps the offset and calls probe() to extend the drawn part and
 * update the button. Selections go out through the model, and refresh() brings the resulting state
 * back into the row. The accessible elements are taken from the drawn days.
 */
#include "Tavelune/StatsPanel/StatsDateHeaderView.h"

#include "Tavelune/MainWindow/FormatHelpers.h"
#include "Tavelune/MainWindow/PanelFonts.h"
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/StatsPanel/StatsElementKeys.h"
#include "Tavelune/StatsPanel/StatsPanelViewModel.h"

#include "MoreUI/Helpers/AccessibleRole.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/AccessibilityFlags.h"
#include "MoreUI/Painting/AnimationSwitch.h"
#include "MoreUI/Painting/StyledButton.h"
#include "MoreUI/Painting/SymbolIcons.h"
#include "MoreUI/Styles/BtnKavStylesSet.h"

#include <QAccessibleEvent>
#include <QFontMetricsF>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>

namespace Tavelune {

namespace {

constexpr qreal cellWidth = RibbonItem::cellWidth;
constexpr qreal circle = 24;
constexpr qreal realizeReach = 56; // two cells before the visible edge
constexpr int realizeStep = 60;

// The identity of the row across the process: a new first day with data or a
// new day makes a new generation, and drawn ranges of older ones no longer count.
struct RibbonIdentity
{
    QString lastId;
    quint64 generation = 0;
};

RibbonIdentity &ribbonIdentity()
{
    static RibbonIdentity identity;
    return identity;
}

QFont monthFont()
{
    QFont font = PanelFonts::text(9, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, StatsDateHeaderView::monthTracking());
    return font;
}

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(color.alphaF() * alpha);
    return color;
}

} // namespace

// Extra space between month letters, worked out once per process from the widest three-letter
// name. The room left in 25 is split over three letters: a widest name of 24.1 gives 0.3, one of
// 22 stops at 0.4, and one of 26 gives 0.
qreal StatsDateHeaderView::monthTracking()
{
    static const qreal tracking = [] {
        const QStringList &symbols = ribbonMonthSymbols();
        if (symbols.isEmpty())
            return 0.0;
        const QFontMetricsF metrics(PanelFonts::text(9, QFont::DemiBold));
        qreal widest = 0;
        for (const QString &symbol : symbols)
            widest = std::max(widest, metrics.horizontalAdvance(QLocale().toUpper(symbol.left(3))));
        return std::clamp((25 - widest) / 3, 0.0, 0.4);
    }();
    return tracking;
}

StatsDateHeaderView::StatsDateHeaderView(StatsPanelViewModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_scroll(new QVariantAnimation(this))
    , m_goToday(new MoreUI::StyledButton(std::make_shared<MoreUI::BtnKavStylesSet::Tavelune>(1.0), this))
    , m_announcer(*this)
{
    StatsAccessibleElements::installFactory();
    new StatsElementKeys(*this, *this);
    setAccessibleName(MoreUI::localized("stats_a11y_days"));
    setMouseTracking(true);
    setFixedSize(sizeHint());
    m_scroll->setDuration(200);
    m_scroll->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_scroll, &QVariantAnimation::valueChanged, this,
        [this](const QVariant &x) { setOffset(x.toReal()); });

    m_goToday->setGeometry(int(ribbonWidth + buttonGap), 0, int(buttonSize), int(buttonSize));
    m_goToday->setLabelPainter(
        [this](QPainter &painter, const QRectF &rect) {
            painter.setOpacity(painter.opacity() * (goTodayShown() ? 1.0 : 0.3));
            const QRectF symbol(rect.center() - QPointF(5, 5), QSizeF(10, 10));
            MoreUI::SymbolIcons::paint(painter, symbol, QStringLiteral("arrow.right.to.line"),
                ThemeManager::shared().palette().today);
        },
        QSize(int(buttonSize), int(buttonSize)));
    m_goToday->setAccessibleName(MoreUI::localized("stats_a11y_go_today"));
    connect(m_goToday, &QAbstractButton::clicked, this, &StatsDateHeaderView::goToToday);

    connect(&model, &StatsPanelViewModel::objectWillChange, this, &StatsDateHeaderView::refresh);
    connect(&model, &StatsPanelViewModel::daySelectedAnnouncement, this, &StatsDateHeaderView::announce);
    connect(&ThemeManager::shared(), &ThemeManager::objectWillChange, this, qOverload<>(&QWidget::update));
    connect(&MoreUI::AccessibilityFlags::shared(), &MoreUI::AccessibilityFlags::changed, this,
        qOverload<>(&QWidget::update));

    // The order counts: rebuild() reads m_selectedKey to choose the first drawn item, and
    // scrollToKey() needs the edges that rebuild() makes. The button has to exist by now, because
    // scrolling updates it through probe().
    m_selectedKey = model.day().dateKey;
    rebuild();
    scrollToKey(m_selectedKey, false);
}

StatsDateHeaderView::~StatsDateHeaderView() = default;

void StatsDateHeaderView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (std::exchange(m_appeared, true))
        return;
    // The first appearance scrolls to the selection again on the next turn of
    // the loop, once the layout has settled, and on the turn after draws the
    // next older part of the row.
    QTimer::singleShot(0, this, [this] {
        scrollToKey(m_selectedKey, false);
        QTimer::singleShot(0, this, [this] { realizeMore(); });
    });
}

// --- the row

void StatsDateHeaderView::rebuild()
{
    m_todayKey = m_model.todayKey();
    const std::optional<QString> first = m_model.firstDayWithData();
    m_full = cachedRibbonItems(first, m_todayKey, m_model.now());
    // One more edge than items, so item i spans m_lefts[i] to m_lefts[i + 1]. Items of 2, 1 and 1
    // cells at 28 a cell give 0, 56, 84, 112.
    m_lefts.assign(m_full.size() + 1, 0);
    for (size_t i = 0; i < m_full.size(); ++i)
        m_lefts[i + 1] = m_lefts[i] + m_full[i].cells() * cellWidth;
    m_ribbonId = first.value_or(QStringLiteral("-")) + u'|' + m_todayKey;
    RibbonIdentity &identity = ribbonIdentity();
    // An unchanged id keeps the generation, and with it the drawn range this header has already
    // reached.
    if (identity.lastId != m_ribbonId) {
        identity.lastId = m_ribbonId;
        ++identity.generation;
    }
    m_generation = identity.generation;
    // The lower of the two indexes wins, so the first drawn range reaches back far enough for the
    // selected day as well as for today.
    m_previewStart = std::min(ribbonIndex(8, ribbonIndex(m_selectedKey, m_full), m_full),
        ribbonIndex(15, ribbonIndex(m_todayKey, m_full), m_full));
    indexDrawnDays();
}

// Maps an accessible element's index to its place in m_full. It has to run after each change of
// drawnFrom(); once older days join, the same index stands for an older day.
void StatsDateHeaderView::indexDrawnDays()
{
    m_drawnDays.clear();
    for (int i = drawnFrom(); i < int(m_full.size()); ++i)
        if (m_full[size_t(i)].kind == RibbonItem::Kind::day)
            m_drawnDays.push_back(i);
}

int StatsDateHeaderView::drawnFrom() const
{
    // A range from an earlier generation refers to another row and gives way to the preview start.
    // The limit below keeps the result a valid index into m_lefts, whose last edge is at
    // m_full.size().
    const int from = m_realized && m_realized->generation == m_generation ? m_realized->from : m_previewStart;
    return std::min(from, int(m_full.size()));
}

RibbonItems StatsDateHeaderView::drawnItems() const
{
    const int n = drawnFrom();
    if (n < 1)
        return m_full;
    RibbonItem gap;
    gap.kind = RibbonItem::Kind::gap;
    // The blank takes as many cells as the items it replaces, so the later ones keep their places.
    for (int i = 0; i < n; ++i)
        gap.slotCount += m_full[size_t(i)].cells();
    RibbonItems drawn { gap };
    drawn.insert(drawn.end(), m_full.begin() + n, m_full.end());
    return drawn;
}

void StatsDateHeaderView::realizeMore()
{
    const int from = drawnFrom();
    if (from < 1)
        return;
    m_realized = Realized { m_generation, ribbonIndex(realizeStep, from, m_full) };
    indexDrawnDays();
    update();
}

QRectF StatsDateHeaderView::cellRect(int index) const
{
    return QRectF(
        m_lefts[size_t(index)] - m_offset, 0, m_lefts[size_t(index) + 1] - m_lefts[size_t(index)], height_);
}

// Takes a widget coordinate and returns -1 outside the ribbon or the row. The result can be an
// item that is not drawn yet, so callers compare it with drawnFrom().
int StatsDateHeaderView::itemAt(qreal x) const
{
    const qreal content = x + m_offset;
    if (x < 0 || x >= ribbonWidth || content < 0 || content >= contentWidth())
        return -1;
    // Finds the first edge beyond the point; the item begins one edge before it. With edges 0, 56,
    // 84, 112 a point at 60 or exactly 56 gives item 1.
    const auto it = std::upper_bound(m_lefts.begin(), m_lefts.end(), content);
    return int(it - m_lefts.begin()) - 1;
}

// --- following the model

void StatsDateHeaderView::refresh()
{
    const QString first = m_model.firstDayWithData().value_or(QStringLiteral("-"));
    // Another first day or a new today changes the row itself, so it is laid out afresh and jumps
    // to the selection without animation.
    if (first + u'|' + m_model.todayKey() != m_ribbonId) {
        rebuild();
        m_selectedKey = m_model.day().dateKey;
        scrollToKey(m_selectedKey, false);
    } else if (m_model.day().dateKey != m_selectedKey) {
        m_selectedKey = m_model.day().dateKey;
        // A day picked in the row leaves the scroll position alone. probe() still has to run, as
        // the button depends on the selected day too.
        if (std::exchange(m_suppressScroll, false))
            probe();
        else
            scrollToKey(m_selectedKey, animate());
    }
    update();
    m_goToday->update();
}

void StatsDateHeaderView::select(const QString &key)
{
    // Leaving early matters: refresh() clears m_suppressScroll only when the selected day changes,
    // so a flag set for no change would swallow the next scroll to a day chosen elsewhere.
    if (key == m_model.day().dateKey)
        return;
    m_suppressScroll = true;
    m_model.selectDay(key);
}

void StatsDateHeaderView::goToToday()
{
    if (!goTodayShown())
        return;
    // Pressed by keys, the button dims itself: the focus goes to today in the ribbon.
    const bool focused = m_goToday->hasFocus();
    m_model.selectDay(m_model.todayKey());
    // Needed when today is already selected and merely scrolled out of view, as refresh() does not
    // scroll for an unchanged day in an unchanged row.
    scrollToKey(m_todayKey, animate());
    if (focused)
        setFocus(Qt::OtherFocusReason);
}

bool StatsDateHeaderView::goTodayShown() const
{
    return m_model.day().dateKey != m_todayKey || !m_todayVisible;
}

void StatsDateHeaderView::announce(const QString &text)
{
    m_announcer.announce(text);
}

// --- scrolling

bool StatsDateHeaderView::animate() const
{
    return !MoreUI::AccessibilityFlags::shared().reduceMotion() && MoreUI::animationsEnabled(this);
}

void StatsDateHeaderView::scrollToKey(const QString &key, bool animated)
{
    const int index = ribbonIndex(key, m_full);
    if (m_full.empty())
        return;
    const qreal left = m_lefts[size_t(index)], right = m_lefts[size_t(index) + 1];
    // Today is put at the right edge, another day in the middle. For a ribbon 280 wide and a cell
    // from 500 to 528, today gives 528 - 280 = 248 and another day 514 - 140 = 374.
    const qreal target = key == m_todayKey ? right - ribbonWidth : (left + right) / 2 - ribbonWidth / 2;
    m_scroll->stop();
    if (!animated) {
        setOffset(target);
        return;
    }
    m_scroll->setStartValue(m_offset);
    // Clamped here as well as in setOffset(), or the animation would spend part of its time beyond
    // the end with the row standing still.
    m_scroll->setEndValue(std::clamp(target, 0.0, std::max(0.0, contentWidth() - ribbonWidth)));
    m_scroll->start();
}

void StatsDateHeaderView::scrollTo(qreal offset)
{
    m_scroll->stop();
    setOffset(offset);
}

void StatsDateHeaderView::setOffset(qreal offset)
{
    m_offset = std::clamp(offset, 0.0, std::max(0.0, contentWidth() - ribbonWidth));
    probe();
    update();
}

// Has to follow a change of the offset or of the selected day. With a reach of 56, a drawn part
// starting at 1000 is extended at offset 1040, where its edge is 40 outside the view, but not at
// 1060, where it is 60 outside.
void StatsDateHeaderView::probe()
{
    // Older days are drawn once the blank standing for them nears the visible part.
    while (drawnFrom() > 0 && m_lefts[size_t(drawnFrom())] - m_offset > -realizeReach)
        realizeMore();
    // Partly visible counts as visible. The result has to be stored before goTodayShown() is asked
    // below, since that reads it.
    const int today = ribbonIndex(m_todayKey, m_full);
    const bool visible = !m_full.empty() && m_lefts[size_t(today) + 1] - m_offset > 0
        && m_lefts[size_t(today)] - m_offset < ribbonWidth;
    if (visible != m_todayVisible) {
        m_todayVisible = visible;
        m_goToday->update();
    }
    m_goToday->setEnabled(goTodayShown());
    // Dimmed while today is in view and chosen: then a screen reader does not meet it at all.
    MoreUI::setHiddenFromAccessibility(*m_goToday, !goTodayShown());
}

// --- pointer

void StatsDateHeaderView::mouseMoveEvent(QMouseEvent *event)
{
    const int index = itemAt(event->position().x());
    std::optional<QString> hovered;
    if (index >= drawnFrom() && index >= 0 && m_full[size_t(index)].kind == RibbonItem::Kind::day)
        hovered = m_full[size_t(index)].key;
    if (hovered != m_hovered) {
        m_hovered = hovered;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void StatsDateHeaderView::leaveEvent(QEvent *event)
{
    if (m_hovered) {
        m_hovered.reset();
        update();
    }
    QWidget::leaveEvent(event);
}

void StatsDateHeaderView::mouseReleaseEvent(QMouseEvent *event)
{
    const int index = itemAt(event->position().x());
    if (event->button() == Qt::LeftButton && index >= drawnFrom() && index >= 0
        && m_full[size_t(index)].kind == RibbonItem::Kind::day)
        select(m_full[size_t(index)].key);
    QWidget::mouseReleaseEvent(event);
}

void StatsDateHeaderView::wheelEvent(QWheelEvent *event)
{
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    // Pixel steps are preferred when the device sends them, and horizontal movement goes before
    // vertical. One wheel notch of 120 moves two cells; a positive delta lowers the offset,
    // towards older days.
    const qreal delta = !pixels.isNull() ? (pixels.x() ? pixels.x() : pixels.y())
                                         : (angle.x() ? angle.x() : angle.y()) / 120.0 * 2 * cellWidth;
    if (delta == 0) {
        event->ignore();
        return;
    }
    scrollTo(m_offset - delta);
    event->accept();
}

// --- painting

void StatsDateHeaderView::paintEvent(QPaintEvent *)
{
    const FocusPalette &palette = ThemeManager::shared().palette();
    const bool contrast = MoreUI::AccessibilityFlags::shared().increasedContrast();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(QRectF(0, 0, ribbonWidth, height_));
    const QSet<QString> &withData = m_model.daysWithDataKeys();
    const QString &selected = m_model.day().dateKey;
    const QFont month = monthFont();
    const QFontMetricsF monthMetrics(month);
    const int first = std::max(drawnFrom(), itemAt(0) < 0 ? 0 : itemAt(0));
    for (int i = first; i < int(m_full.size()); ++i) {
        const QRectF cell = cellRect(i);
        if (cell.left() >= ribbonWidth)
            break;
        const RibbonItem &item = m_full[size_t(i)];
        if (item.kind == RibbonItem::Kind::month) {
            painter.fillRect(QRectF(cell.left(), (height_ - 14) / 2, 1, 14), palette.graphicMuted);
            const QRectF box(cell.left() + 1, 0, std::max(0.0, cell.width() - 1), height_);
            // A fresh copy for each month, so that one shrunk title leaves the next at full size.
            // In a box of 27 a title 30 wide scales by 0.9, and one of 40 by 0.8 rather than
            // 0.675.
            QFont font = month;
            const QString title = QLocale().toUpper(item.title);
            const qreal natural = monthMetrics.horizontalAdvance(title);
            if (natural > box.width() && natural > 0) // shrinks to 80 % at most
                font.setPixelSize(std::max(1, int(font.pixelSize() * std::max(0.8, box.width() / natural))));
            painter.setFont(font);
            painter.setPen(palette.textSecondary);
            painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, title);
            continue;
        }
        const bool isToday = item.key == m_todayKey;
        const bool isHovered = m_hovered == item.key;
        const QRectF disc(cell.center() - QPointF(circle / 2, circle / 2), QSizeF(circle, circle));
        // The previous cell left its number's pen set, which would outline the discs.
        painter.setPen(Qt::NoPen);
        if (item.isWeekend) {
            painter.setBrush(withAlpha(palette.graphicMuted, 0.75));
            painter.drawEllipse(disc);
        }
        if (isHovered) {
            painter.setBrush(withAlpha(palette.textPrimary, 0.16));
            painter.drawEllipse(disc);
        }
        if (item.key == selected) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(palette.textPrimary, 1));
            painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
        }
        // Today's colour wins over hover and data. A day without data is faded to 0.45 unless
        // increased contrast is on.
        QColor number = palette.textSecondary;
        if (isToday)
            number = palette.today;
        else if (isHovered || withData.contains(item.key))
            number = palette.textPrimary;
        else
            number = withAlpha(number, contrast ? 1.0 : 0.45);
        painter.setFont(PanelFonts::digits(11, isToday ? QFont::DemiBold : QFont::Medium));
        painter.setPen(number);
        painter.drawText(disc, Qt::AlignCenter, item.number);
    }
}

// --- accessibility

StatsAccessibleElement StatsDateHeaderView::accessibleElement(int index) const
{
    // The index is used unchecked; ElementInterface compares it with accessibleElementCount()
    // before calling. The rectangle may lie outside the visible ribbon, as days drawn but scrolled
    // away are elements too.
    const int position = m_drawnDays[size_t(index)];
    const RibbonItem &item = m_full[size_t(position)];
    StatsAccessibleElement e;
    e.rect = cellRect(position).toAlignedRect();
    e.name = fullDateFormatter().string(item.date);
    QStringList parts { MoreUI::localized(m_model.daysWithDataKeys().contains(item.key)
            ? QStringLiteral("stats_a11y_has_sessions")
            : QStringLiteral("stats_a11y_no_sessions")) };
    if (item.key == m_todayKey)
        parts << MoreUI::localized("stats_today");
    e.value = joinedNonEmpty(parts);
    // Every day reads alike, the chosen one selected.
    e.role = QAccessible::Button;
    e.selectable = true;
    e.selected = item.key == m_model.day().dateKey;
    e.activatable = true;
    return e;
}

void StatsDateHeaderView::activateAccessibleElement(int index)
{
    // Goes through select(), so the row stays where it is, as after a click.
    select(m_full[size_t(m_drawnDays[size_t(index)])].key);
}

} // namespace Tavelune
