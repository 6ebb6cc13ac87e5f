/*
 * Builds fonts sized in pixels, and measures and draws titles with the one font that title()
 * makes, so that the widths and heights a layout is given match what is painted. widestTitle()
 * looks its keys up in the string table, while paintTitle() draws the text it is handed as it
 * stands.
 */
#include "Tavelune/MainWindow/PanelFonts.h"

#include "Tavelune/MainWindow/ThemeManager.h"

#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/Fonts.h"

#include <QFontMetricsF>
#include <QPainter>

namespace Tavelune::PanelFonts {

namespace {

QFont inPixels(QFont font, qreal points)
{
    // Replaces the size the font came with. Pixel sizes are whole, so 9.5 points become 10 pixels.
    font.setPixelSize(qRound(points));
    return font;
}

} // namespace

QFont text(qreal points, QFont::Weight weight)
{
    return inPixels(MoreUI::Fonts::text(points, weight), points);
}

QFont digits(qreal points, QFont::Weight weight)
{
    return inPixels(MoreUI::Fonts::digits(points, weight), points);
}

QFont title()
{
    QFont font = text(9, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    return font;
}

qreal titleHeight()
{
    return QFontMetricsF(title()).height();
}

qreal widestTitle(std::initializer_list<QString> keys)
{
    const QFontMetricsF metrics(title());
    // Stays 0 when no keys are given.
    qreal widest = 0;
    for (const QString &key : keys)
        widest = std::max(widest, metrics.horizontalAdvance(MoreUI::localized(key)));
    return widest;
}

void paintTitle(QPainter &painter, qreal left, qreal width, const QString &text, Qt::Alignment horizontal)
{
    painter.setFont(title());
    painter.setPen(ThemeManager::shared().palette().textPrimary);
    painter.drawText(QRectF(left, 0, width, titleHeight()), horizontal | Qt::AlignVCenter, text);
}

void setPen(QPainter &painter, QPen &kept, const QColor &colour)
{
    if (kept.color() != colour)
        kept.setColor(colour);
    painter.setPen(kept);
}

} // namespace Tavelune::PanelFonts
