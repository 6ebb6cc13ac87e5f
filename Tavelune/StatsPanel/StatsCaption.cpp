/*
 * Measures and draws captions and the titles that carry a chevron. Measuring and painting go
 * through the same font() and text(), so a measured width includes the letter spacing and the
 * upper case the caption is drawn with. The chevron functions build on the caption ones and add
 * the gap and the symbol.
 */
#include "Tavelune/StatsPanel/StatsCaption.h"

#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/StatsPanel/StatsTextStyle.h"

#include "MoreUI/Painting/SymbolIcons.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

namespace Tavelune {

QFont StatsCaption::font()
{
    QFont caption = StatsTextStyle::captionFont();
    caption.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    return caption;
}

QString StatsCaption::text(const QString &raw)
{
    return QLocale().toUpper(raw);
}

qreal StatsCaption::width(const QString &raw)
{
    return QFontMetricsF(font()).horizontalAdvance(text(raw));
}

void StatsCaption::paint(QPainter &painter, const QRectF &rect, const QString &raw, Qt::Alignment horizontal)
{
    const QFont caption = font();
    const QFontMetricsF metrics(caption);
    painter.setFont(caption);
    painter.setPen(ThemeManager::shared().palette().textPrimary);
    painter.drawText(rect, horizontal | Qt::AlignVCenter | Qt::TextSingleLine,
        metrics.elidedText(text(raw), Qt::ElideRight, rect.width()));
}

qreal StatsBlockTitleChevron::width(const QString &title)
{
    return StatsCaption::width(title) + spacing + chevronSize;
}

void StatsBlockTitleChevron::paint(
    QPainter &painter, const QRectF &rect, const QString &title, bool emphasized, bool hovered)
{
    // Room for the gap and the chevron is taken off first, so a long title is elided and the
    // chevron stays inside: a title 80 wide in a rect of 60 gets 60 - 3 - 7 = 50, and the chevron
    // spans 53 to 60.
    const qreal titleWidth = std::min(StatsCaption::width(title), rect.width() - spacing - chevronSize);
    StatsCaption::paint(painter, QRectF(rect.left(), rect.top(), titleWidth, rect.height()), title);
    const FocusPalette &palette = ThemeManager::shared().palette();
    const QRectF chevron(
        rect.left() + titleWidth + spacing, rect.center().y() - chevronSize / 2, chevronSize, chevronSize);
    MoreUI::SymbolIcons::paint(painter, chevron, QStringLiteral("chevron.down"),
        emphasized || hovered ? palette.textPrimary : palette.textSecondary);
}

} // namespace Tavelune
