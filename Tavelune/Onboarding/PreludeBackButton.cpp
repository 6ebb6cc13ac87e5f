/*
 * Paints the back button as a disc, an outline and a chevron, each the theme's primary text colour
 * at its own opacity, read anew at each paint. Pressing and clicking are left to QAbstractButton.
 */
#include "Tavelune/Onboarding/PreludeBackButton.h"

#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Onboarding/FadedColor.h"

#include "MoreUI/Helpers/NameToolTip.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/SymbolIcons.h"

#include <QPainter>

namespace Tavelune {

PreludeBackButton::PreludeBackButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    MoreUI::setNameWithToolTip(*this, MoreUI::localized(QStringLiteral("prelude_back")));
    connect(&ThemeManager::shared(), &ThemeManager::objectWillChange, this, qOverload<>(&QWidget::update));
}

void PreludeBackButton::paintEvent(QPaintEvent *)
{
    const QColor primary = ThemeManager::shared().palette().textPrimary;
    const auto faded = [&primary](double opacity) { return fadedColor(primary, opacity); };
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(faded(0.07));
    painter.setPen(QPen(faded(0.1), 1));
    // Inset by half the 1-point pen, so the outline is not clipped at the edges.
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    // (30 - 13) / 2 = 8.5 centres the symbol in the disc.
    MoreUI::SymbolIcons::paint(painter, QRectF(8.5, 8.5, 13, 13), QStringLiteral("chevron.left"), faded(0.7));
}

} // namespace Tavelune
