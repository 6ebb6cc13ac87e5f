/*
 * Offers focus and break as two buttons with a highlight that slides between them. A click only
 * writes the mode to the model; the model's signal then brings refresh(), which moves the
 * highlight and the accessible selection, so a change made elsewhere takes the same path. Each
 * step of the animation asks for a repaint, and paintEvent() works out the highlight from the
 * buttons' geometry at that moment.
 */
#include "Tavelune/MainWindow/FocusBreakSwitcher.h"

#include "Tavelune/MainWindow/BtnInterface.h"
#include "Tavelune/MainWindow/SmallControlLook.h"
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Timer/MainViewModel.h"

#include "MoreUI/Helpers/AccessibleRole.h"
#include "MoreUI/Helpers/AccessibleTab.h"

#include <QPainter>
#include <QPainterPath>

namespace Tavelune {

namespace {

constexpr int kLabelSpacing = 3;

QRectF between(const QRectF &from, const QRectF &to, double amount)
{
    const auto mix = [amount](double a, double b) { return a + (b - a) * amount; };
    return QRectF(QPointF(mix(from.left(), to.left()), mix(from.top(), to.top())),
        QSizeF(mix(from.width(), to.width()), mix(from.height(), to.height())));
}

} // namespace

FocusBreakSwitcher::FocusBreakSwitcher(MainViewModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_focus(new BtnInterface(QStringLiteral("key_focus"), this))
    , m_break(new BtnInterface(QStringLiteral("key_break"), this))
{
    connect(m_focus, &QAbstractButton::clicked, this, [this] { m_model.breakModeEnabled = false; });
    connect(m_break, &QAbstractButton::clicked, this, [this] { m_model.breakModeEnabled = true; });
    connect(&model, &MainViewModel::objectWillChange, this, &FocusBreakSwitcher::refresh);
    connect(&m_highlight, &MoreUI::AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    connect(&ThemeManager::shared(), &ThemeManager::objectWillChange, this, qOverload<>(&QWidget::update));
    MoreUI::setAccessibleRole(*this, QAccessible::PageTabList);
    MoreUI::makeAccessibleTab(*m_focus);
    MoreUI::makeAccessibleTab(*m_break);
    m_breakSelected = model.breakModeEnabled();
    // The first state is set without animation, so the highlight starts on the right button and
    // slides only on later changes.
    m_highlight.setValue(m_breakSelected ? 1 : 0);
    tellSelection();
    resize(sizeHint());
    // The buttons are placed directly because the resize event of a hidden widget waits until it
    // is shown.
    layoutSegments();
}

void FocusBreakSwitcher::setAnimationClock(const MoreUI::AnimationClock &clock)
{
    m_highlight.setClock(clock);
    m_focus->setAnimationClock(clock);
    m_break->setAnimationClock(clock);
}

QSize FocusBreakSwitcher::sizeHint() const
{
    const QSize focus = m_focus->sizeHint();
    const QSize breakSize = m_break->sizeHint();
    return QSize(
        focus.width() + kLabelSpacing + breakSize.width(), std::max(focus.height(), breakSize.height()));
}

void FocusBreakSwitcher::resizeEvent(QResizeEvent *)
{
    layoutSegments();
}

void FocusBreakSwitcher::layoutSegments()
{
    const QSize focus = m_focus->sizeHint();
    const QSize breakSize = m_break->sizeHint();
    m_focus->setGeometry(QRect(QPoint(0, (height() - focus.height()) / 2), focus));
    m_break->setGeometry(
        QRect(QPoint(focus.width() + kLabelSpacing, (height() - breakSize.height()) / 2), breakSize));
}

void FocusBreakSwitcher::refresh()
{
    const bool breakSelected = m_model.breakModeEnabled();
    // The model's signal does not say what changed. Without this test, one that leaves the mode
    // alone would start the animation again.
    if (breakSelected == m_breakSelected)
        return;
    m_breakSelected = breakSelected;
    m_highlight.animateTo(breakSelected ? 1 : 0, SmallControlLook::stateAnimation());
    tellSelection();
}

void FocusBreakSwitcher::tellSelection()
{
    // The two calls take opposite values, so exactly one tab is marked selected; m_breakSelected
    // has to be up to date before this runs.
    MoreUI::setAccessibleTabSelected(*m_focus, !m_breakSelected);
    MoreUI::setAccessibleTabSelected(*m_break, m_breakSelected);
}

QRectF FocusBreakSwitcher::highlightRect() const
{
    return between(QRectF(m_focus->geometry()), QRectF(m_break->geometry()), m_highlight.value());
}

void FocusBreakSwitcher::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    SmallControlLook::fill(painter, rect(), SmallControlLook::backingOpacity);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), SmallControlLook::cornerRadius, SmallControlLook::cornerRadius);
    // The clip holds the highlight within the rounded outline, so that it does not stick out at
    // the corners when it rests at either end.
    painter.setClipPath(clip);
    SmallControlLook::fill(painter, highlightRect(), SmallControlLook::selectedOpacity);
}

} // namespace Tavelune
