/*
 * Lays out one row with the player controls at its left, the pomodoro dots at its right and a drag
 * area behind both. Each model notification updates the children and then the layout, and a resize
 * repeats only the layout.
 */
#include "Tavelune/MainWindow/HeaderView.h"

#include "Tavelune/MainWindow/PomodoroIndicators.h"
#include "Tavelune/LoFi/HeaderDragArea.h"
#include "Tavelune/LoFi/LoFiHeaderControls.h"
#include "Tavelune/Timer/MainViewModel.h"

namespace Tavelune {

namespace {

constexpr int kLeadingInset = 25;
constexpr int kTrailingInset = 130;

} // namespace

HeaderView::HeaderView(MainViewModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_drag(new HeaderDragArea(QStringLiteral("header"), this))
    , m_controls(new LoFiHeaderControls(model, this))
    , m_indicators(new PomodoroIndicators(model.pomodorosWork(), this))
{
    connect(&model, &MainViewModel::objectWillChange, this, &HeaderView::refresh);
    resize(sizeHint());
    refresh();
}

// At a width of 400 the row is 400 - 25 - 130 = 245 wide; at 155 or less it is empty, never
// negative.
QRect HeaderView::rowRect() const
{
    return QRect(kLeadingInset, 0, std::max(0, width() - kLeadingInset - kTrailingInset), kRowHeight);
}

void HeaderView::refresh()
{
    m_indicators->setPomodoros(m_model.pomodorosWork());
    m_controls->setVisible(!m_model.hideHeaderPlayerControls());
    layoutRow();
}

void HeaderView::resizeEvent(QResizeEvent *)
{
    layoutRow();
}

void HeaderView::layoutRow()
{
    // For an empty row the mask is one pixel, because an empty region would remove the mask
    // altogether.
    const QRect row = rowRect();
    // Only the row takes the pointer: the rest of the strip lets clicks through.
    setMask(row.isEmpty() ? QRegion(0, 0, 1, 1) : QRegion(row));
    m_drag->setGeometry(row);
    const QSize controls = m_controls->sizeHint();
    m_controls->setGeometry(QRect(QPoint(row.left(), row.center().y() - controls.height() / 2), controls));
    // QRect::right() is the last pixel inside, hence the + 1 for flush alignment.
    const QSize dots = m_indicators->sizeHint();
    m_indicators->setGeometry(
        QRect(QPoint(row.right() + 1 - dots.width(), row.top() + (row.height() - dots.height()) / 2), dots));
    // The drag area spans the whole row, so it must lie below its siblings or it would take their
    // clicks.
    m_drag->lower();
}

} // namespace Tavelune
