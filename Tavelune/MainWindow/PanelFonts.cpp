#include "Tavelune/MainWindow/PanelFonts.h"

#include "MoreUI/Painting/Fonts.h"

namespace Tavelune::PanelFonts {

namespace {

QFont inPixels(QFont font, qreal points)
{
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

} // namespace Tavelune::PanelFonts
