/*
 * Draws one preset as a rounded button face and gives it a spoken name. The face is painted from
 * the checked state and the current theme at each paint, so whoever changes either only has to ask
 * for an update. The spoken name is stored text instead, and has to be refreshed after a change of
 * language.
 */
#include "Tavelune/Sound/BeatChip.h"

#include "Tavelune/MainWindow/PanelFonts.h"
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Sound/FittedText.h"

#include "MoreUI/Controls/ChoiceButton.h"
#include "MoreUI/Helpers/KeyboardControls.h"
#include "MoreUI/Helpers/AccessibleValueText.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/StyleFocusRing.h"
#include "MoreUI/Styles/BtnKavStylesSet.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace Tavelune {

using namespace Qt::StringLiterals;

namespace {

constexpr qreal beatChipRadius = 8;

QColor beatChipFaded(QColor color, qreal opacity)
{
    // Scales the alpha the colour already has: 0.5 at opacity 0.8 becomes 0.4.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

} // namespace

BeatChip::BeatChip(const BinauralPreset &preset, QWidget *parent)
    : StyledButton(std::make_shared<MoreUI::BtnKavStylesSet::Tavelune>(1.0), parent)
    , m_preset(preset)
{
    MoreUI::ChoiceButton::makeAccessibleOption(*this);
    MoreUI::setMarksItsOwnFocus(*this);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(size);
    // The painter captures this button and is stored in it, so it reads the live state and not a
    // copy from construction.
    setLabelPainter([this](QPainter &p, const QRectF &r) { paintFace(p, r); }, size);
    refreshName();
}

void BeatChip::refreshName()
{
    // The format takes a 64-bit number first, hence the cast, and then the preset's title, which
    // is localized on its own before it is filled in.
    MoreUI::setAccessibleNameIfNew(*this,
        MoreUI::localized(u"murmel_beat_chip_a11y.%lld.%@"_s, qlonglong(m_preset.hz),
            MoreUI::localized(m_preset.titleKey)));
}

void BeatChip::keyPressEvent(QKeyEvent *event)
{
    // Arrow steps get the first look at the key; what the group does not use goes on to the
    // ordinary button handling.
    if (!MoreUI::ChoiceButton::stepWithinGroup(*this, *event))
        StyledButton::keyPressEvent(event);
}

void BeatChip::paintEvent(QPaintEvent *event)
{
    // The face has to be painted first, or it would cover the focus ring.
    StyledButton::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    MoreUI::paintStyleFocusRing(painter, *this, rect(), beatChipRadius);
}

void BeatChip::paintFace(QPainter &p, const QRectF &rect) const
{
    const FocusPalette &palette = ThemeManager::shared().palette();
    const bool selected = isChecked();
    QPainterPath shape;
    shape.addRoundedRect(rect, beatChipRadius, beatChipRadius);
    p.fillPath(shape, selected ? palette.today : beatChipFaded(palette.tile, 0.7));
    const QColor foreground = selected ? palette.onAccent : palette.textPrimary;

    const QFont digits = PanelFonts::text(18, QFont::DemiBold);
    const QFont unitFont = PanelFonts::text(11, QFont::Medium);
    const QFont titleFont = PanelFonts::text(11);
    const QFontMetricsF digitsMetrics(digits), unitMetrics(unitFont), titleMetrics(titleFont);
    const QString hz = QString::number(m_preset.hz);
    const QString unit = MoreUI::localized(u"murmel_hz_unit"_s);
    // The number, a gap of 2 and the unit are centred as one line. The same gap is added to x
    // between the two draws, so both places must change together.
    const qreal lineWidth = digitsMetrics.horizontalAdvance(hz) + 2 + unitMetrics.horizontalAdvance(unit);
    const qreal blockHeight = digitsMetrics.height() + 2 + titleMetrics.height();
    const qreal top = rect.center().y() - blockHeight / 2;
    // Drawing text at a point places its baseline there, so the large digits and the small unit
    // stand on one line.
    const qreal baseline = top + digitsMetrics.ascent();
    qreal x = rect.center().x() - lineWidth / 2;
    p.setPen(foreground);
    p.setFont(digits);
    p.drawText(QPointF(x, baseline), hz);
    x += digitsMetrics.horizontalAdvance(hz) + 2;
    p.setFont(unitFont);
    p.setPen(beatChipFaded(foreground, 0.8));
    p.drawText(QPointF(x, baseline), unit);
    p.setPen(foreground);
    const QRectF titleRect(
        rect.left() + 4, top + digitsMetrics.height() + 2, rect.width() - 8, titleMetrics.height());
    drawFittedLine(p, titleRect, MoreUI::localized(m_preset.titleKey), titleFont, 0.8);
}

} // namespace Tavelune
