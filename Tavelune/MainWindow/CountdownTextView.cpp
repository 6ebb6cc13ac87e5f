/*
 * Shows the countdown as one line of text and turns Space and mouse drags into start, pause and
 * window moves. Signals from the view model, its timer and the theme all lead to refresh(), which
 * works out the text and colour and keeps them. paintEvent() draws only those kept values and
 * never asks the model, so a new state has to pass through refresh() to become visible.
 */
#include "Tavelune/MainWindow/CountdownTextView.h"

#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Timer/MainViewModel.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace Tavelune {

CountdownTextView::CountdownTextView(MainViewModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    // A plain QWidget takes no keyboard focus by default, and without focus Space would not reach
    // keyPressEvent().
    setFocusPolicy(Qt::StrongFocus);
    connect(&model, &MainViewModel::objectWillChange, this, &CountdownTextView::refresh);
    connect(&model.cdTimer(), &CountDownTimer::objectWillChange, this, &CountdownTextView::refresh);
    connect(&ThemeManager::shared(), &ThemeManager::objectWillChange, this, &CountdownTextView::refresh);
    refresh();
}

QColor CountdownTextView::colour() const
{
    const FocusPalette &palette = ThemeManager::shared().palette();
    // The order sets the precedence: an expired countdown takes the overtime colour whatever the
    // mode, and a paused one hides whether it is focus or break.
    if (m_model.cdTimer().timeExpired())
        return palette.overtime;
    if (m_model.appState() == AppState::paused)
        return palette.textSecondary;
    return m_model.breakModeEnabled() ? palette.breakTime : palette.focus;
}

void CountdownTextView::refresh()
{
    const CountDownTimer &countdown = m_model.cdTimer();
    // 4 minutes 7 seconds give "04:07", or "+04:07" once expired. A missing value counts as 0, and
    // two digits are a minimum width, so 100 minutes show as three.
    QString text = QStringLiteral("%1%2:%3")
                       .arg(countdown.timeExpired() ? QStringLiteral("+") : QString())
                       .arg(countdown.mainMin().value_or(0), 2, 10, QLatin1Char('0'))
                       .arg(countdown.mainSec().value_or(0), 2, 10, QLatin1Char('0'));
    const QColor shown = colour();
    if (text == m_text && shown == m_colour)
        return;
    m_text = std::move(text);
    m_colour = shown;
    update();
}

void CountdownTextView::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    digits.setPointSizeF(44);
    digits.setWeight(QFont::DemiBold);
    painter.setFont(digits);
    painter.setPen(m_colour);
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}

void CountdownTextView::keyPressEvent(QKeyEvent *event)
{
    // A held key repeats, and each repeat would toggle the countdown again; repeats go to the base
    // class instead.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        m_model.startPause();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CountdownTextView::mousePressEvent(QMouseEvent *event)
{
    // The offset is measured from the frame's corner because move() places the frame too, so the
    // grabbed point stays under the pointer.
    if (event->button() == Qt::LeftButton)
        m_dragOffset = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
    QWidget::mousePressEvent(event);
}

void CountdownTextView::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        window()->move(event->globalPosition().toPoint() - m_dragOffset);
}

} // namespace Tavelune
