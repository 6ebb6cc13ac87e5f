/*
 * Draws the page dots from one animated number, a position that runs between page indexes.
 * setCurrentIndex() starts the run, each change of the position asks for a repaint, and capsule()
 * works out widths and places from it. The colour and the accessible name switch to the new page
 * at once; only the widths take time.
 */
#include "Tavelune/Onboarding/PreludePageIndicator.h"

#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Onboarding/FadedColor.h"

#include "MoreUI/Localization/Localized.h"

#include <QPainter>

namespace Tavelune {

namespace {

constexpr double dot = 6;
constexpr double wide = 18;
constexpr double spacing = 6;

} // namespace

PreludePageIndicator::PreludePageIndicator(
    int pageCount, QWidget *parent, const MoreUI::AnimationClock &clock)
    : QWidget(parent)
    , m_pageCount(pageCount)
    , m_position(0, this, clock)
{
    setFixedSize(sizeHint());
    connect(&m_position, &MoreUI::AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    connect(&ThemeManager::shared(), &ThemeManager::objectWillChange, this, qOverload<>(&QWidget::update));
    // Page 0 is current already, so this starts no animation and only sets the accessible name.
    setCurrentIndex(0);
}

QSize PreludePageIndicator::sizeHint() const
{
    // Three pages need 18 + 2 * 12 = 42 points. The sum also holds during a glide, as one capsule
    // gains the width another loses, so the size can stay fixed.
    return { int(wide + (m_pageCount - 1) * (dot + spacing)), int(dot) };
}

void PreludePageIndicator::setCurrentIndex(int index)
{
    if (index != m_current)
        m_position.animateTo(index, MoreUI::Animation::easeInOut(0.25));
    m_current = index;
    setAccessibleName(MoreUI::localized(
        QStringLiteral("prelude_a11y_step"), QString::number(index + 1), QString::number(m_pageCount)));
}

QRectF PreludePageIndicator::capsule(int index) const
{
    // Each capsule is as wide as its nearness to the moving current page.
    double x = 0;
    for (int i = 0; i < m_pageCount; ++i) {
        // At position 0.25 the first capsule is 6 + 12 * 0.75 = 15 wide and the second 9, starting
        // at 15 + 6 = 21; farther ones stay at 6. An index outside the pages gets an empty
        // rectangle.
        const double nearness = std::max(0.0, 1.0 - std::abs(m_position.value() - i));
        const double width = dot + (wide - dot) * nearness;
        if (i == index)
            return { x, 0, width, dot };
        x += width + spacing;
    }
    return {};
}

void PreludePageIndicator::paintEvent(QPaintEvent *)
{
    const FocusPalette &palette = ThemeManager::shared().palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QColor faint = fadedColor(palette.textPrimary, 0.18);
    for (int i = 0; i < m_pageCount; ++i) {
        painter.setBrush(i == m_current ? palette.brandHighlight : faint);
        painter.drawRoundedRect(capsule(i), dot / 2, dot / 2);
    }
}

} // namespace Tavelune
