/*
 * Turns wheel and click input into a snapped scroll position, and the settled position into a
 * selection. m_top holds that position: scrollBy() and scrollToRow() set its target, each change
 * runs follow(), and a change with no animation running runs rest(), which selects the row in the
 * middle. Writes to the selection come back through selectionWritten(), which scrolls only when
 * the row differs from restingRow(), so the two directions do not chase each other. A click only
 * writes the selection and leaves the scrolling to that path.
 */
#include "MoreUI/WheelPicker/WheelPickerBase.h"

#include "MoreUI/Helpers/WheelGesture.h"
#include "MoreUI/WheelPicker/KavWheelPickerSelectBg.h"

#include "Platform/DispatchQueue.h"
#include "Vodoziriru/System/KavHaptic.h"

#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

namespace MoreUI {

namespace {

constexpr int wheelRows = 7;
// Half of the other six rows: this is what lets the first and the last row reach the middle.
constexpr int wheelBlankRows = 3;

void hapticTick()
{
    Platform::DispatchQueue::makeSerial(QStringLiteral("haptic"), Platform::QoS::userInitiated)->async([] {
        Vodoziriru::KavHaptic::vibrate(Vodoziriru::FeedbackPattern::generic);
    });
}

} // namespace

// No row may be made and no virtual called in here: the typed picker's items and view function are
// constructed only after this base. The snapping padding equals the blank rows, so it cancels the
// middle offset (3.5 - 0.5 = 3 rows) and row n rests at a top of n row heights.
WheelPickerBase::WheelPickerBase(int count, std::function<QWidget *(int)> rowView, KavWheelConfig config,
    QWidget *parent, const AnimationClock &clock)
    : QWidget(parent)
    , m_count(std::max(count, 0))
    , m_rowView(std::move(rowView))
    , m_config(std::move(config))
    , m_snapping { m_config.itemHeight, 0, wheelBlankRows * m_config.itemHeight }
    , m_scroll(new QScrollArea(this))
    , m_column(new QWidget)
    , m_top(0, this, clock)
{
    const double h = m_config.itemHeight;
    setFixedHeight(int(std::lround(wheelRows * h)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setAutoFillBackground(false);
    m_column->setFixedHeight(int(std::lround((m_count + 2 * wheelBlankRows) * h)));
    m_scroll->setWidget(m_column);
    m_column->setAutoFillBackground(false); // setWidget() turns it on; the band may lie behind
    m_scroll->viewport()->installEventFilter(this);
    m_column->installEventFilter(this);

    // Fully seen between 40 % and 60 % of the height, gone in the outer fifths.
    QLinearGradient fade(0, 0, 0, wheelRows * h);
    fade.setStops({ { 0, Qt::transparent }, { 0.2, Qt::transparent }, { 0.4, Qt::black }, { 0.6, Qt::black },
        { 0.8, Qt::transparent }, { 1.0, Qt::transparent } });
    // The mask is set on the scroll area alone, so the band, a child of the picker itself, does
    // not fade.
    auto *mask = new QGraphicsOpacityEffect(m_scroll);
    mask->setOpacity(1);
    mask->setOpacityMask(fade);
    m_scroll->setGraphicsEffect(mask);

    if (m_config.selectionEnabled) {
        m_band = new KavWheelPickerSelectBg(h + 3, m_config.selectionColor, this);
        if (m_config.selectionIsOverlay)
            m_band->raise();
        else
            m_band->lower();
    }
    connect(&m_top, &AnimatedValue::changed, this, [this] {
        follow();
        if (!m_top.isAnimating())
            rest();
    });
}

// Reads the animation's target, not its current value, so during a scroll it already names the row
// being approached. With 40-high rows a target of 80 gives row 2.
int WheelPickerBase::restingRow() const
{
    // Without rows the clamp below would have an upper bound of -1, under its lower one.
    if (m_count == 0)
        return 0;
    return std::clamp(int(std::lround(m_top.target() / m_config.itemHeight)), 0, m_count - 1);
}

void WheelPickerBase::selectionWritten()
{
    const std::optional<int> row = selectedRow();
    if (!m_selectionSeen) {
        // The value the picker starts with; coming into view scrolls to it.
        m_selectionSeen = true;
        m_lastSelected = row;
        return;
    }
    if (row == m_lastSelected)
        return; // the same value again changes nothing
    m_lastSelected = row;
    hapticTick();
    // After rest() has written the selection its row is already in the middle, so only clicks and
    // outside writes scroll. An emptied selection ticks but leaves the scroll where it is.
    if (row && *row != restingRow())
        scrollToRow(*row, true);
}

// Adds up the unsnapped distance in m_proposedTop, so that small trackpad steps are not lost to
// snapping. With 40-high rows, a first step of 10 from the top still snaps to 0; a second makes
// 20, which rounds up to row 1 and a target of 40.
void WheelPickerBase::scrollBy(double delta)
{
    const double h = m_config.itemHeight;
    m_userScrolled = true;
    m_proposedTop = std::clamp(m_proposedTop + delta, 0.0, std::max(0.0, (m_count - 1) * h));
    const QSizeF container(width(), wheelRows * h);
    const QRectF snapped = m_snapping.updateTarget(
        QRectF(0, m_proposedTop, container.width(), container.height()), std::nullopt, container);
    // Steps that stay within the same row must not restart the running animation.
    if (snapped.top() != m_top.target())
        m_top.animateTo(snapped.top(), Animation::easeOut(0.25));
}

void WheelPickerBase::scrollToRow(int row, bool animated)
{
    const double h = m_config.itemHeight;
    // A row's own rectangle, anchored at its centre: it snaps without the
    // offset and stays where it is.
    const QSizeF container(width(), wheelRows * h);
    const QRectF rowRect(0, (wheelBlankRows + row) * h, container.width(), h);
    const QRectF snapped = m_snapping.updateTarget(rowRect, QPointF(0.5, 0.5), container);
    // For row 2 of 40-high rows the rectangle starts at 200 and its centre is 220; less half of
    // 280 that gives 80, two row heights.
    const double top = snapped.center().y() - container.height() / 2;
    // The next wheel step has to continue from here, not from where the wheel last left off.
    m_proposedTop = top;
    if (animated)
        m_top.animateTo(top, Animation::standard());
    else
        m_top.setValue(top);
}

void WheelPickerBase::rest()
{
    if (m_count == 0)
        return;
    // Resting on the first row from the start is no choice until the user scrolls.
    const int row = restingRow();
    if (!m_userScrolled && !selectedRow())
        return;
    // A scroll that was itself started by a selection ends on that row and writes nothing back.
    if (selectedRow() != row)
        setSelectedRow(row);
}

void WheelPickerBase::follow()
{
    const double h = m_config.itemHeight;
    const double top = m_top.value();
    m_scroll->verticalScrollBar()->setValue(int(std::lround(top)));
    // Make the rows that come into view, one row either side to spare.
    const int middle = int(std::floor(top / h));
    // At top 410 with 40-high rows, middle is 10: rows 7 to 14 show, and 6 to 15 are made.
    const int first = std::max(0, middle - wheelBlankRows - 1);
    const int last = std::min(m_count - 1, middle + wheelRows - wheelBlankRows + 1);
    for (int row = first; row <= last; ++row) {
        // Rows stay in the map once made, so scrolling back reuses their views.
        if (m_rows.contains(row))
            continue;
        QWidget *view = m_rowView(row);
        view->setParent(m_column);
        // Presses must fall through to the column, where eventFilter() turns them into a row.
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_rows[row] = view;
        // A child added to a parent already on screen stays hidden until shown.
        view->show();
    }
    // All rows made so far are placed again, not just the new ones, since the column's width or a
    // size hint may have changed.
    for (auto &[row, view] : m_rows) {
        if (!view)
            continue;
        const int width = std::min(m_column->width(), std::max(view->sizeHint().width(), 1));
        view->setGeometry(QRect(int((m_column->width() - width) / 2),
            int(std::lround((wheelBlankRows + row) * h)), width, int(std::lround(h))));
    }
}

// The order matters: the viewport gets its width from the scroll area's geometry, the column takes
// it over, and follow() centres the rows in it.
void WheelPickerBase::layOutChrome()
{
    const double h = m_config.itemHeight;
    m_scroll->setGeometry(rect());
    m_column->setFixedWidth(m_scroll->viewport()->width());
    if (m_band) {
        const int bandHeight = int(std::lround(h + 3));
        m_band->setGeometry(0, (height() - bandHeight) / 2, width(), bandHeight);
    }
    follow();
}

void WheelPickerBase::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOutChrome();
}

void WheelPickerBase::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    layOutChrome();
    // The selection is read when the timer fires, so a value written meanwhile counts. With this
    // as context, the call is dropped if the picker is destroyed first.
    QTimer::singleShot(100, this, [this] {
        if (const auto row = selectedRow())
            scrollToRow(*row, true);
    });
}

bool WheelPickerBase::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        const auto &wheel = static_cast<const QWheelEvent &>(*event);
        const QPoint pixels = wheel.pixelDelta();
        // A notch moves one row; a trackpad moves by its own pixels.
        const double delta
            = !pixels.isNull() ? -pixels.y() : -wheel.angleDelta().y() / 120.0 * m_config.itemHeight;
        scrollBy(delta);
        // Consumed, so the scroll area does not also scroll by itself and part from m_top.
        return true;
    }
    // Every click counts on its own, the second of a double click too.
    if ((watched == m_column || watched == m_scroll->viewport())
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        const auto &press = static_cast<const QMouseEvent &>(*event);
        const QPointF at = m_column->mapFrom(static_cast<QWidget *>(watched), press.position());
        // A press at 210 in the column with 40-high rows gives 5 - 3 = row 2; the upper blank rows
        // come out negative and the lower ones at m_count or more.
        const int row = int(std::floor(at.y() / m_config.itemHeight)) - wheelBlankRows;
        if (press.button() == Qt::LeftButton && row >= 0 && row < m_count && selectedRow() != row)
            setSelectedRow(row);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace MoreUI
