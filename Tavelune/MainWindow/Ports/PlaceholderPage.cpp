/*
 * Paints a page or a single line of text that says a view is not available. The size chosen at
 * construction decides the layout, the size hint and the form of the text. Only the title's key is
 * stored: painting and the inline size hint look the words up again, and colours are read from the
 * theme at paint time.
 */
#include "Tavelune/MainWindow/Ports/PlaceholderPage.h"

#include "Tavelune/MainWindow/ThemeManager.h"

#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/Fonts.h"

#include <QPainter>

namespace Tavelune {

PlaceholderPage::PlaceholderPage(QString titleKey, QWidget *parent, Size size)
    : BottomPanelPage(parent)
    , m_titleKey(std::move(titleKey))
    , m_size(size)
{
    // Colours are read in paintEvent(), so a repaint is enough to follow a theme change.
    connect(&ThemeManager::shared(), &ThemeManager::objectWillChange, this, qOverload<>(&QWidget::update));
}

QString PlaceholderPage::text() const
{
    if (m_size == Size::inline_)
        return MoreUI::localized(QStringLiteral("main_not_available_inline"), MoreUI::localized(m_titleKey));
    return MoreUI::localized(m_titleKey) + QLatin1Char('\n') + MoreUI::localized(QStringLiteral("main_not_available_yet"));
}

QSize PlaceholderPage::sizeHint() const
{
    if (m_size == Size::page)
        return { 392, 264 };
    return { QFontMetrics(MoreUI::Fonts::text(10)).horizontalAdvance(text()) + 4, 22 };
}

void PlaceholderPage::paintEvent(QPaintEvent *)
{
    const FocusPalette &palette = ThemeManager::shared().palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (m_size == Size::page) {
        painter.fillRect(rect(), palette.background);
        const QRect area = rect().adjusted(16, 0, -16, 0);
        // In a page 264 high, middle is 131: the title takes 107 to 129 and the line below it 133
        // to 153, a gap of 4.
        const int middle = area.center().y();
        painter.setFont(MoreUI::Fonts::text(13, QFont::DemiBold));
        painter.setPen(palette.textPrimary);
        painter.drawText(QRect(area.left(), middle - 24, area.width(), 22), Qt::AlignCenter,
            MoreUI::localized(m_titleKey));
        painter.setFont(MoreUI::Fonts::text(11));
        painter.setPen(palette.textSecondary);
        painter.drawText(QRect(area.left(), middle + 2, area.width(), 20), Qt::AlignCenter,
            MoreUI::localized(QStringLiteral("main_not_available_yet")));
        return;
    }
    painter.setFont(MoreUI::Fonts::text(10));
    painter.setPen(palette.textSecondary);
    painter.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, text());
}

} // namespace Tavelune
